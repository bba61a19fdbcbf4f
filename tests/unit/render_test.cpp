// The frame that display() draws, and the viewport and projection that
// reshape() sets for a window size.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "render/render.h"
#include "stand_in.h"

namespace {

// The depth bit of the clear and the flush leave nothing to see on screen;
// only the call list shows them.
TEST(Display, ClearsDrawsTheTriangleInOrderFlushesAndSwaps)
{
    // The call list is shared by the tests of one process, so calls left by an earlier test would
    // spoil the comparison.
    resetStandIn();

    display();

    const std::vector<std::string> expected = {
        "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) + ")",
        "glLoadIdentity()",
        "gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0)",
        "glBegin(" + std::to_string(GL_TRIANGLES) + ")",
        "glColor3f(1, 0, 0)",
        "glVertex3f(-1.5, -1, 0)",
        "glColor3f(0, 1, 0)",
        "glVertex3f(1.5, -1, 0)",
        "glColor3f(0, 0, 1)",
        "glVertex3f(0, 1, 0)",
        "glEnd()",
        "glFlush()",
        "glutSwapBuffers()",
    };
    // Comparing the whole lists checks the order as well and makes an extra call fail.
    EXPECT_EQ(standIn().calls, expected);
}

struct ReshapeCase {
    const char* name;
    int width;
    int height;
    std::string viewport;
    // The aspect is width over height worked out in double: 640 / 480 gives 1.3333333333333333. A
    // height of 0 counts as 1, so 200 by 0 gives 200.
    std::string perspective;
};

class Reshape : public testing::TestWithParam<ReshapeCase> {};

TEST_P(Reshape, SetsTheViewportAndAnUnstretchedPerspective)
{
    const ReshapeCase& c = GetParam();
    resetStandIn();

    reshape(c.width, c.height);

    // The list has to end with the model-view matrix selected: display() loads the identity and
    // sets the camera without choosing a matrix mode, so it would otherwise overwrite the
    // projection set here.
    const std::vector<std::string> expected = {
        c.viewport,    "glMatrixMode(" + std::to_string(GL_PROJECTION) + ")", "glLoadIdentity()",
        c.perspective, "glMatrixMode(" + std::to_string(GL_MODELVIEW) + ")",  "glLoadIdentity()",
    };
    EXPECT_EQ(standIn().calls, expected);
}

// The near plane is the float 0.1 widened to double, in full.
INSTANTIATE_TEST_SUITE_P(Sizes, Reshape,
                         testing::Values(ReshapeCase{"Window", 350, 350, "glViewport(0, 0, 350, 350)",
                                                     "gluPerspective(45, 1, 0.10000000149011612, 20)"},
                                         ReshapeCase{"GameMode", 640, 480, "glViewport(0, 0, 640, 480)",
                                                     "gluPerspective(45, 1.3333333333333333, 0.10000000149011612, 20)"},
                                         ReshapeCase{
                                             "Tall", 300, 700, "glViewport(0, 0, 300, 700)",
                                             "gluPerspective(45, 0.42857142857142855, 0.10000000149011612, 20)"},
                                         ReshapeCase{"HeightZero", 200, 0, "glViewport(0, 0, 200, 1)",
                                                     "gluPerspective(45, 200, 0.10000000149011612, 20)"},
                                         ReshapeCase{"WidthZero", 0, 300, "glViewport(0, 0, 0, 300)",
                                                     "gluPerspective(45, 0, 0.10000000149011612, 20)"}),
                         CaseName());

}  // namespace
