// The display and reshape callbacks: drawing the frame and fitting the projection to the window.
#pragma once

void display();
void reshape(int width, int height);
