// Reference: plain Xlib and GLX, no GLUT: the same frame-buffer format,
// window, triangle and projection. Draws on Expose, follows ConfigureNotify,
// exits on Escape. The floor for "a GL picture appears".
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

namespace {

void project(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 is divided as 1. A 700 x 350 window gives an aspect of 2, which widens the
    // view and leaves the triangle undistorted.
    gluPerspective(45.0, static_cast<double>(width) / (height > 0 ? height : 1), 0.1f, 20.0);
    // draw() resets and loads the current matrix, so the modelview must be selected again, or the
    // camera would replace the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void draw(Display* display, Window window)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The eye is 5 units from the triangle, inside the 0.1 to 20 depth range. At 45 degrees about
    // 2.07 units show above and below the centre, so the corners at 1 and -1 fit.
    gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-1.5f, -1.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(1.5f, -1.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glEnd();
    glFlush();
    // Drawing goes to the back buffer; nothing shows until this swap.
    glXSwapBuffers(display, window);
}

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_glx: cannot open display\n");
        return 1;
    }
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        std::fprintf(stderr, "ref_glx: no double-buffered RGB visual with depth\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes windowAttributes{};
    // A window whose visual is not its parent's cannot inherit the colormap; the server would
    // refuse it with BadMatch.
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    // Selected at creation, before the window is mapped, so the first Expose cannot be missed.
    windowAttributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
    const Window window = XCreateWindow(display, root, 100, 100, 350, 350, 0, visual->depth, InputOutput,
                                        visual->visual, CWColormap | CWEventMask, &windowAttributes);
    XStoreName(display, window, "ref_glx");
    const GLXContext context = glXCreateContext(display, visual, nullptr, True);
    // The GL calls from here on, those in project() and draw() too, need this context to be
    // current.
    glXMakeCurrent(display, window, context);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    project(350, 350);  // mapping alone sends no ConfigureNotify
    XMapWindow(display, window);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ConfigureNotify) {
            project(event.xconfigure.width, event.xconfigure.height);
        } else if (event.type == Expose && event.xexpose.count == 0) {
            // The count tells how many Expose events of the series are still to come, so a series
            // is drawn once, at its last.
            draw(display, window);
        } else if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) {
            return 1;
        }
    }
}
