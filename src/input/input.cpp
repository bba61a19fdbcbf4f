// Escape ends the program; every other key is ignored.
#include "input/input.h"

#include <cstdio>
#include <cstdlib>

#include <GL/glut.h>

#include "state/state.h"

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
    if (fullscreen) {
        glutLeaveGameMode();  // give the display its previous mode back first
    }
    std::printf("\nAuteur: Maudrin Oskerand\nhttps://oskerand-maudrin.example/\n");
    // Status 1 is what this program has always ended with; exit() rather than
    // _exit() so buffered output reaches a pipe.
    std::exit(1);
}
