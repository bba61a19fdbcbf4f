// The entry point: GLUT set-up, the full-screen choice, the window, and the
// main loop.
#include <cstdlib>
#include <cstring>

#include <GL/glut.h>

#include "input/input.h"
#include "render/render.h"
#include "startup/startup.h"
#include "state/state.h"

namespace {

constexpr int windowWidth = 350;
constexpr int windowHeight = 350;
constexpr int windowX = 100;
constexpr int windowY = 100;

// The question box opens its own X connection before GLUT has a window, and
// glutInit takes "-display NAME" out of argv. Handing the name on through
// DISPLAY makes both connections go to the same server; like GLUT, the last
// -display wins.
void shareDisplayOption(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            setenv("DISPLAY", argv[i + 1], 1);
            ++i;
        }
    }
}

void openWindow()
{
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(windowX, windowY);
    glutCreateWindow("Example Vantrelle (Oskerand Maudrin)");
}

void registerCallbacks()
{
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
}

}  // namespace

int main(int argc, char** argv)
{
    shareDisplayOption(argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    chooseFullscreen();
    if (!fullscreen) {
        openWindow();
    }
    initGL();
    registerCallbacks();
    glutMainLoop();
    return 0;
}
