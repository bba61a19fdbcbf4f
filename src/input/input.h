// The keyboard callback and the program's one way of ending itself.
#pragma once

void keyboard(unsigned char key, int x, int y);
[[noreturn]] void quit();
