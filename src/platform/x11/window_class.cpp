// The program's WM_CLASS on X11: on the question box, and on the picture window through the current GLX context.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include "platform/platform.h"
#include "platform/x11/window_class.h"

void setProgramClass(Display* display, Window window)
{
    char resName[] = "vantrelle";
    char resClass[] = "Vantrelle";
    XClassHint classHint{resName, resClass};
    XSetClassHint(display, window, &classHint);
}

// freeglut sets no WM_CLASS and does not hand out its X window; GLX names the
// display and drawable of the current context instead, and freeglut's drawable
// is the window itself. freeglut has mapped the window by then, so the
// property arrives as a change: clients that read it later find it, but a
// window manager that reads it only when it takes the window on (openbox)
// does not see it.
void setWindowClass()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    setProgramClass(display, window);
    XFlush(display);
}
