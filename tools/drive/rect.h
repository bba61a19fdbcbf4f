// A rectangle of the screen: in root coordinates, or within a capture.
#pragma once

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};
