// Process set-up for X11: open standard streams, and one display for the question box and for GLUT.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// A program started with a standard stream closed (`vantrelle >&-`) would
// have its first X connection take that descriptor, and the driver report
// would then be written into the X socket. Each closed one is held on
// /dev/null before any connection is opened; open() takes the lowest free
// descriptor, which is the one closed, as the lower ones are open by then.
void openStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);
        }
    }
}

// The question box opens its own X connection before GLUT has a window, and
// glutInit takes "-display NAME" out of argv. Handing the name on through
// DISPLAY makes both connections go to the same server; like GLUT, the last
// -display wins.
void handOverDisplayOption(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            setenv("DISPLAY", argv[i + 1], 1);
            ++i;
        }
    }
}

}  // namespace

void preparePlatform(int argc, char** argv)
{
    openStandardStreams();
    handOverDisplayOption(argc, argv);
}
