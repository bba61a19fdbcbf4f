// The entry point: GLUT set-up, the full-screen choice, the window, and the main loop.
#include <GL/freeglut.h>

#include "input/input.h"
#include "platform/platform.h"
#include "question_box/question_box.h"
#include "render/render.h"
#include "startup/startup.h"
#include "state/state.h"

namespace {

void registerCallbacks()
{
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    // On Xwayland the full screen is an ordinary window's, which closes as
    // the windowed program's does; only the game mode's needs these.
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0) {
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
