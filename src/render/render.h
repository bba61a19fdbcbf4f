// Drawing the frame and fitting the projection to the window: the display
// and reshape callbacks.
#pragma once

void display();
void reshape(int width, int height);
