// The console report of the driver in use, and the fixed render state.
#include <cstdio>

#include <GL/glut.h>

#include "startup/startup.h"

namespace {

void printDriverString(GLenum name)
{
    const GLubyte* value = glGetString(name);
    // Without a current context there is no string; printf must not be handed
    // a null pointer for %s, so print what the user would expect to read.
    std::printf("%s\n", value != nullptr ? reinterpret_cast<const char*>(value) : "(null)");
}

}  // namespace

void initGL()
{
    printDriverString(GL_VENDOR);
    printDriverString(GL_RENDERER);
    printDriverString(GL_VERSION);
    std::printf("\nTouches :\n");
    std::printf("\tESC - Quitter\n");
    // Standard output may be a pipe; the report must not wait in a buffer that
    // a signal or a lost X connection would throw away.
    std::fflush(stdout);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
}
