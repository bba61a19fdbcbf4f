// Reference: the program's work around a question that costs nothing of its
// own: glutInit and the display mode, a bare window answered by any key, then
// GLUT's window and the triangle. What comes after the answer is the same
// work as vantrelle's.
#include <GL/glut.h>

#include "bare_window.h"
#include "glut_picture.h"

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    if (!answerBareQuestion("ref_glut_answer")) {
        return 1;
    }
    showGlutPicture("ref_glut_answer");
    return 0;
}
