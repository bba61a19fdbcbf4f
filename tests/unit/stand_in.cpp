// Definitions of the GL, GLU and GLUT entry points that record each call
// instead of drawing, and a question box that answers as scripted.
#include "stand_in.h"

#include <cstdio>
#include <sstream>

#include <GL/freeglut.h>

#include "platform/platform.h"
#include "question_box/question_box.h"

namespace {

// The one object that ties a test to the code under test: the test sets answers in it through
// standIn(), the entry points below read them, and record() adds to its calls in the order they
// are made.
StandIn state;

// As a non-template this wins for text, so a title shows in quotes. text must not be null.
void format(std::ostringstream& out, const char* text)
{
    out << '"' << text << '"';
}

template <typename T>
void format(std::ostringstream& out, T value)
{
    // The plus promotes character types to int, so a byte of 27 is written as 27 and not as a raw
    // control character.
    out << +value;
}

// More specialised than the template above, so callbacks come here; there a function pointer would
// turn into a bool and each callback would read as 1.
template <typename R, typename... Params>
void format(std::ostringstream& out, R (*function)(Params...))
{
    out << functionName(function);
}

// The format overloads have to stand above this template: for built-in argument types, a later one
// would not be found.
template <typename... Args>
void record(const char* name, Args... args)
{
    std::ostringstream out;
    // Seventeen digits tell any two doubles apart. Whole values stay short, 1.0f giving 1, but
    // 0.1f is written as 0.10000000149011612, which expected strings have to match.
    out.precision(17);
    out << name << '(';
    // The fold below runs left to right and clears this after the first argument: glViewport(0, 0,
    // 640, 480) keeps that spacing, and a call without arguments ends in ().
    bool first = true;
    ((out << (first ? "" : ", "), format(out, args), first = false), ...);
    out << ')';
    state.calls.push_back(out.str());
    if (state.echoToStdout) {
        std::printf("%s\n", out.str().c_str());
    }
}

}  // namespace

StandIn& standIn()
{
    return state;
}

void resetStandIn()
{
    // Assigning keeps references from standIn() valid, but drops the recorded calls and all
    // scripted answers, so a test scripts its answers after this. The program's own globals, such
    // as fullscreen, are not touched.
    state = StandIn{};
}

// The command line is GLUT's to read here; the real hand-over of -display is
// tested end to end.
void preparePlatform(int /*argc*/, char** /*argv*/) {}

void prepareQuestion(const char* caption, const char* text)
{
    record("prepareQuestion", caption, text);
}

bool askYesNo(const char* caption, const char* text)
{
    record("askYesNo", caption, text);
    // The answer is not used up: each further question gets the same one until the test changes
    // it.
    return state.questionAnswer;
}

void setWindowClass()
{
    record("setWindowClass");
}

bool onXwayland()
{
    record("onXwayland");
    return state.xwayland;
}

void guardGameMode()
{
    record("guardGameMode");
}

extern "C" {

// One line per entry point: it reads as the list it is.
// clang-format off
void glClear(GLbitfield mask) { record("glClear", mask); }
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glClearColor", r, g, b, a); }
void glShadeModel(GLenum mode) { record("glShadeModel", mode); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glMatrixMode(GLenum mode) { record("glMatrixMode", mode); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", x, y, w, h); }
void glBegin(GLenum mode) { record("glBegin", mode); }
void glEnd() { record("glEnd"); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", r, g, b); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", x, y, z); }
void glFlush() { record("glFlush"); }
void glutSwapBuffers() { record("glutSwapBuffers"); }
void glutGameModeString(const char* mode) { record("glutGameModeString", mode); }
// Clearing the flag makes a later glutGameModeGet(GLUT_GAME_MODE_ACTIVE) return 0, as after a real
// leave.
void glutLeaveGameMode() { record("glutLeaveGameMode"); state.gameModeActive = false; }
void glutReshapeWindow(int width, int height) { record("glutReshapeWindow", width, height); }
void glutFullScreen() { record("glutFullScreen"); }
// Records the count argc points to, not the pointer, which would vary between runs. The arguments
// are left as they are.
void glutInit(int* argc, char** /*argv*/) { record("glutInit", *argc); }
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode", mode); }
void glutInitWindowSize(int width, int height) { record("glutInitWindowSize", width, height); }
void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition", x, y); }
int glutCreateWindow(const char* title) { record("glutCreateWindow", title); return 1; }
// Returns at once, so the caller runs on past it.
void glutMainLoop() { record("glutMainLoop"); }
void glutPostRedisplay() { record("glutPostRedisplay"); }
int glutCreateMenu(void (*callback)(int)) { record("glutCreateMenu", callback); return 1; }
// Every callback GLUT takes, so that one registered by mistake shows in the list.
void glutDisplayFunc(void (*callback)()) { record("glutDisplayFunc", callback); }
// Like the other registrations, this only records the callback's name and never runs it; a test
// calls the handler itself.
void glutReshapeFunc(void (*callback)(int, int)) { record("glutReshapeFunc", callback); }
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) { record("glutKeyboardFunc", callback); }
void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) { record("glutKeyboardUpFunc", callback); }
void glutSpecialFunc(void (*callback)(int, int, int)) { record("glutSpecialFunc", callback); }
void glutIdleFunc(void (*callback)()) { record("glutIdleFunc", callback); }
void glutTimerFunc(unsigned int ms, void (*callback)(int), int value) { record("glutTimerFunc", ms, callback, value); }
void glutMouseFunc(void (*callback)(int, int, int, int)) { record("glutMouseFunc", callback); }
void glutMotionFunc(void (*callback)(int, int)) { record("glutMotionFunc", callback); }
void glutPassiveMotionFunc(void (*callback)(int, int)) { record("glutPassiveMotionFunc", callback); }
void glutEntryFunc(void (*callback)(int)) { record("glutEntryFunc", callback); }
void glutVisibilityFunc(void (*callback)(int)) { record("glutVisibilityFunc", callback); }
void glutWindowStatusFunc(void (*callback)(int)) { record("glutWindowStatusFunc", callback); }
void glutCloseFunc(void (*callback)()) { record("glutCloseFunc", callback); }
void glutWMCloseFunc(void (*callback)()) { record("glutWMCloseFunc", callback); }
// clang-format on

const GLubyte* glGetString(GLenum name)
{
    record("glGetString", name);
    // Names other than these three give a null pointer.
    const char* value = name == GL_VENDOR     ? state.vendor
                        : name == GL_RENDERER ? state.renderer
                        : name == GL_VERSION  ? state.version
                                              : nullptr;
    return reinterpret_cast<const GLubyte*>(value);
}

void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
               GLdouble uz)
{
    record("gluLookAt", ex, ey, ez, cx, cy, cz, ux, uy, uz);
}

// An aspect of 4.0 / 3 is recorded as 1.3333333333333333, but the same ratio worked out in float
// as 1.3333333730697632.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    record("gluPerspective", fovy, aspect, zNear, zFar);
}

int glutGameModeGet(GLenum query)
{
    record("glutGameModeGet", query);
    // Queries other than these two are recorded too, and answered with 0.
    const bool yes = query == GLUT_GAME_MODE_POSSIBLE ? state.gameModePossible
                     : query == GLUT_GAME_MODE_ACTIVE ? state.gameModeActive
                                                      : false;
    return yes ? 1 : 0;
}

int glutEnterGameMode()
{
    record("glutEnterGameMode");
    // Set whatever gameModePossible says, so that a later query or glutLeaveGameMode() finds a
    // game mode active.
    state.gameModeActive = true;
    return 1;
}

}  // extern "C"
