// The static scene: one smoothly shaded triangle seen in perspective.
#include "render/render.h"

#include <GL/glut.h>

namespace {

struct Vertex {
    GLfloat r, g, b;
    GLfloat x, y, z;
};

// Wider (3 units) than tall (2 units), so a stretched projection shows at once.
constexpr Vertex triangle[] = {
    {1.0f, 0.0f, 0.0f, -1.5f, -1.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 1.5f, -1.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f},
};

constexpr GLdouble fieldOfViewDegrees = 45.0;
// The near plane is a float widened to double (0.10000000149011612), not the
// double 0.1; the projection matrix depends on the exact value.
constexpr GLdouble nearPlane = 0.1f;
constexpr GLdouble farPlane = 20.0;

}  // namespace

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Start from identity each frame so the view never accumulates.
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glBegin(GL_TRIANGLES);
    for (const Vertex& v : triangle) {
        glColor3f(v.r, v.g, v.b);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();

    glFlush();
    glutSwapBuffers();
}

void reshape(int width, int height)
{
    if (height == 0) {
        height = 1;  // a window can be 0 pixels tall; the aspect must not divide by 0
    }
    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const GLdouble aspect = static_cast<GLdouble>(width) / static_cast<GLdouble>(height);
    gluPerspective(fieldOfViewDegrees, aspect, nearPlane, farPlane);

    // display() draws on the model-view matrix and expects it current.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
