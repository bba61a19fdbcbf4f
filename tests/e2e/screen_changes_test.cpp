// The question box when its screens change while it is up (RandR): a
// monitor switched off, resized or moved, a screen that shrinks.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Command = std::vector<std::string>;

bool centredOn(const Rect& box, const Rect& monitor)
{
    return inside(box, monitor) && std::abs(box.x + box.width / 2 - (monitor.x + monitor.width / 2)) <= 1 &&
           std::abs(box.y + box.height / 2 - (monitor.y + monitor.height / 2)) <= 1;
}

class ScreenChanges : public Session {
protected:
    void change(const std::vector<Command>& commands)
    {
        for (const Command& command : commands) {
            ASSERT_EQ(runOn(*server, command), "");
        }
    }
};

struct ChangeCase {
    const char* name;
    XServer::Kind kind;
    int pointerX;                   // where the box comes up: on the monitor holding the pointer
    std::vector<Command> commands;  // what the user changes while it is up
    Rect monitor;                   // where it must end up centred
};

class MonitorChanges : public ScreenChanges, public testing::WithParamInterface<ChangeCase> {};

// With no window manager the box's own placement is all there is; it is
// drawn there, and the keys still reach it.
TEST_P(MonitorChanges, MoveTheBoxWhollyOntoAMonitorThatIsThere)
{
    const ChangeCase& c = GetParam();
    startServer(c.kind);
    movePointer(d, c.pointerX, 300);
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    ASSERT_FALSE(centredOn(geometryOnRoot(d, box.window), c.monitor)) << "already there before the change";

    change(c.commands);
    Rect where;
    EXPECT_TRUE(waitFor(d, 10s,
                        [&] {
                            where = geometryOnRoot(d, box.window);
                            return centredOn(where, c.monitor) && findQuestionButtons(d, box.window, box);
                        }))
        << "the box is at " << describe(where) << ", not centred on " << describe(c.monitor);
    typeKey(d, "n");
    expectAnswer("no");
}

const Command addSmallModeOnTheRight = {"xrandr", "--addmode", "DUMMY1", "640x480"};

INSTANTIATE_TEST_SUITE_P(
    Changes, MonitorChanges,
    testing::Values(
        ChangeCase{"ItsMonitorSwitchedOff",
                   XServer::Kind::xorgTwoMonitors,
                   2200,
                   {{"xrandr", "--output", "DUMMY1", "--off"}},
                   {0, 0, 1280, 1024}},
        // The one left is moved to the left edge, where the box is not.
        ChangeCase{"TheOtherMonitorSwitchedOffAndItsOwnMoved",
                   XServer::Kind::xorgTwoMonitors,
                   2200,
                   {{"xrandr", "--output", "DUMMY0", "--off"}},
                   {0, 0, 1280, 1024}},
        ChangeCase{"ItsMonitorGotSmaller",
                   XServer::Kind::xorgTwoMonitors,
                   2200,
                   {addSmallModeOnTheRight, {"xrandr", "--output", "DUMMY1", "--mode", "640x480"}},
                   {1280, 0, 640, 480}},
        ChangeCase{"TheScreenShrank", XServer::Kind::xorgDummy, 500, {{"xrandr", "-s", "640x480"}}, {0, 0, 640, 480}}),
    CaseName());

// A box the user has put somewhere stays there when a monitor that is not
// its own goes. The ring moving after a Tab shows that the box has handled
// everything the server sent before the Tab, the change included.
TEST_F(ScreenChanges, LeaveTheBoxWhereItIsWhenAnotherMonitorGoes)
{
    startServer(XServer::Kind::xorgTwoMonitors);
    movePointer(d, 300, 300);
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    const Rect placed = geometryOnRoot(d, box.window);
    XMoveWindow(d, box.window, 100, 100);
    XSync(d, False);
    ASSERT_TRUE(waitFor(d, 10s, [&] { return geometryOnRoot(d, box.window).x == 100; }));

    change({{"xrandr", "--output", "DUMMY1", "--off"}});
    answer("Tab");
    ASSERT_TRUE(waitFor(d, 10s, [&] {
        QuestionButtons now;
        return findQuestionButtons(d, box.window, now) && now.ringOnNo;
    })) << "the Tab was not seen";
    const Rect where = geometryOnRoot(d, box.window);
    EXPECT_EQ(where.x, 100) << describe(where);
    EXPECT_EQ(where.y, 100) << describe(where);
    EXPECT_EQ(where.width, placed.width);
    typeKey(d, "Return");
    expectAnswer("no");
}

}  // namespace
