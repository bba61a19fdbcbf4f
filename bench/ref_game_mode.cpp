// Reference: the program's full-screen start around a question that costs
// nothing of its own: glutInit and the display mode, a bare window answered
// by any key, then the 640 x 480 game mode and the triangle, with the game
// mode's guard before the switch when the first argument is "guarded". The
// two runs differ in the guard alone.
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bare_window.h"
#include "platform/platform.h"
#include "render/render.h"

namespace {

void leaveOnEscape(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) {
        glutLeaveGameMode();
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    const bool guarded = argc > 1 && std::strcmp(argv[1], "guarded") == 0;
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    if (!answerBareQuestion("ref_game_mode")) {
        return 1;
    }
    glutGameModeString("640x480:16");
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) == 0) {
        std::fprintf(stderr, "ref_game_mode: 640x480:16 cannot be set\n");
        return 1;
    }
    if (guarded) {
        guardGameMode();
    }
    glutEnterGameMode();
    glutReshapeWindow(640, 480);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(leaveOnEscape);
    glutMainLoop();
    return 0;
}
