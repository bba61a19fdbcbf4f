// Reference: the floor, ref_glut_ask, with the one piece of work that any
// question with antialiased text pays before it can choose its font:
// fontconfig's set-up (FcInit reads and parses the configuration, and loads
// the font caches), on a thread beside glutInit, as vantrelle does it.
#include <GL/glut.h>
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <thread>

#include "bare_window.h"

int main(int argc, char** argv)
{
    std::thread fontconfig([] { FcInit(); });
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    fontconfig.join();
    return showBareQuestion("ref_glut_ask_fontconfig", false) ? 0 : 1;
}
