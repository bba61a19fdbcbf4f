// Escape ends the program; every other key is ignored. The game mode's
// window ends it too when it is closed or taken away.
#include "input/input.h"

#include <cstdio>
#include <cstdlib>

#include <GL/glut.h>

namespace {

constexpr unsigned char escapeKey = 27;

}  // namespace

void keyboard(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == escapeKey) {
        quit();
    }
}

void quit()
{
    // The display's previous mode first, where the game mode switched it; on
    // Xwayland the full screen is the compositor's, and there is none.
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0) {
        glutLeaveGameMode();
    }
    std::printf("\nAuteur: Maudrin Oskerand\nhttps://oskerand-maudrin.example/\n");
    // Status 1 is what this program has always ended with; exit() rather than
    // _exit() so buffered output reaches a pipe.
    std::exit(1);
}

void gameModeClosed()
{
    // freeglut calls this again from its own clean-up at exit, by when the
    // game mode has been left; the program is ending then already.
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE) == 0) {
        return;
    }
    glutLeaveGameMode();
    // Returning would let freeglut free the window here and once more in its
    // clean-up at exit. Ending here, with the status a close gives the
    // windowed program, leaves the window to that clean-up alone.
    std::exit(0);
}

void gameModeWindowStatus(int state)
{
    // Nothing of the program's hides the override-redirect game-mode window:
    // another client has unmapped or destroyed it, and freeglut, which does
    // not notice a destroyed window, would go on unseen.
    if (state != GLUT_HIDDEN) {
        return;
    }
    std::fprintf(stderr, "vantrelle: another program took the full-screen window away\n");
    glutLeaveGameMode();
    // freeglut's clean-up at exit would destroy a window that may be gone,
    // and Xlib would end the program in the middle of it with an error. The
    // report is written out already, and the server frees what is left.
    std::_Exit(EXIT_FAILURE);
}
