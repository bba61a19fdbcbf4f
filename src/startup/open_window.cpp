// The program's titled window, after No, where the game mode cannot be set, and on Xwayland.
#include <GL/glut.h>

#include "startup/startup.h"

namespace {

constexpr int windowWidth = 350;
constexpr int windowHeight = 350;
constexpr int windowX = 100;
constexpr int windowY = 100;

}  // namespace

void openWindow()
{
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(windowX, windowY);
    glutCreateWindow("Example Vantrelle (Oskerand Maudrin)");
}
