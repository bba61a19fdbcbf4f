// Screen pixels: captures, the triangle's probes, the question's buttons, and PNG files.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "rect.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A snapshot of part of the screen.
class Capture {
public:
    Capture(Display* display, const Rect& area);
    // Relative to the area; (-1, -1, -1) outside it or when nothing was captured.
    Rgb at(int x, int y) const;
    const Rect& area() const { return area_; }
    // True when the server gave no picture: the area is off the screen, or
    // the server keeps none of its root window.
    bool empty() const { return pixels_.empty(); }
    bool operator==(const Capture& o) const { return pixels_ == o.pixels_; }

private:
    Rect area_;
    std::vector<Rgb> pixels_;
};

// Checks the triangle against where the projection puts it in a picture of
// the capture's size: each corner's colour near it, black just beyond each
// corner and at the picture's corners, an even mix at the centre. Empty when
// all hold; otherwise the first probe that failed.
std::string triangleProblem(const Capture& picture);

// The question box's window and its two buttons in root coordinates, found
// on screen by their face colour: Yes left, No right; and which of them
// shows the focus ring, drawn while the box holds the keyboard.
struct QuestionButtons {
    Window window = None;
    Rect yes;
    Rect no;
    bool ringOnYes = false;
    bool ringOnNo = false;
};

// True once both buttons are drawn.
bool findQuestionButtons(Display* display, Window box, QuestionButtons& found);
// The faces of the question's buttons in a capture of the box, in the
// capture's coordinates, left to right.
std::vector<Rect> questionButtonFaces(const Capture& picture);

// Writes the capture as an RGB PNG file; false if the file cannot be written.
bool writePng(const Capture& picture, const std::string& path);
