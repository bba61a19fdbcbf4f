// The entry point: GLUT set-up, the full-screen choice, the window, and the main loop.
#include <GL/freeglut.h>

#include "input/input.h"
#include "platform/platform.h"
#include "question_box/question_box.h"
#include "render/render.h"
#include "startup/startup.h"
#include "state/state.h"

namespace {

constexpr int windowWidth = 350;
constexpr int windowHeight = 350;
constexpr int windowX = 100;
constexpr int windowY = 100;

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
    if (fullscreen) {
        // freeglut mishandles the game-mode window's other ends: a close
        // request crashes it, and it does not notice the window destroyed.
        glutCloseFunc(gameModeClosed);
        glutWindowStatusFunc(gameModeWindowStatus);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    preparePlatform(argc, argv);
    prepareQuestion(fullscreenCaption, fullscreenText);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    chooseFullscreen();
    if (!fullscreen) {
        openWindow();
    }
    setWindowClass();
    initGL();
    registerCallbacks();
    glutMainLoop();
    return 0;
}
