// The full-screen question, and on Yes the switch to the game mode, or on Xwayland the compositor's full screen.
#include <cstdio>

#include <GL/glut.h>

#include "platform/platform.h"
#include "question_box/question_box.h"
#include "startup/startup.h"
#include "state/state.h"

namespace {

constexpr int gameWidth = 640;
constexpr int gameHeight = 480;
constexpr int gameBitsPerPixel = 16;

}  // namespace

void chooseFullscreen()
{
    fullscreen = askYesNo(fullscreenCaption, fullscreenText);
    if (!fullscreen) {
        return;
    }
    if (onXwayland()) {
        // A Wayland compositor shows the window at its output's size and
        // scale, and gives everything back itself when the program ends, so
        // there is no mode to switch, guard or leave. The request goes to the
        // compositor once the main loop runs; glutReshapeWindow would take
        // the window out of full screen again.
        openWindow();
        glutFullScreen();
        return;
    }

    char mode[16];
    std::snprintf(mode, sizeof mode, "%dx%d:%d", gameWidth, gameHeight, gameBitsPerPixel);
    glutGameModeString(mode);
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) == 0) {
        fullscreen = false;  // not an error: the ordinary window opens instead
        return;
    }
    guardGameMode();
    glutEnterGameMode();
    // On X11 freeglut sizes the game-mode window to the whole virtual screen,
    // of which the switched monitor shows only the top-left corner; fit the
    // window to the mode so the picture is whole and has the mode's aspect.
    glutReshapeWindow(gameWidth, gameHeight);
}
