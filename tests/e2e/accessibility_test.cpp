// The question box as screen readers meet it on the accessibility bus.
//
// What they read, the events they hear, the action they take, when the box
// is there at all, and what Orca says of it.

// gtest, through session.h, before Xlib.
#include "session.h"

#include "accessibility_session.h"
#include "case_name.h"
#include "under_test.h"

#include <cstring>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// A newline at the end of the text adds no empty last line, and empty text gives an empty vector:
// "done\n" becomes one element. Empty lines in between are kept.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// The tree line of an object without its place, and its place.
struct ProbedObject {
    // Keeps the leading spaces, so that comparing it checks the object's depth in the tree as well
    // as its role, name and states.
    std::string description;
    Rect at;
};

// A line with no " at=" is kept whole, with its place left at zeros. One ending in "
// at=10,20,300x40" is cut before that space, and its place becomes x 10, y 20, width 300, height
// 40.
ProbedObject parseObject(const std::string& line)
{
    ProbedObject object{line, {}};
    const size_t at = line.find(" at=");
    if (at != std::string::npos) {
        object.description = line.substr(0, at);
        std::sscanf(line.c_str() + at, " at=%d,%d,%dx%d", &object.at.x, &object.at.y, &object.at.width,
                    &object.at.height);
    }
    return object;
}

// The shared libraries a process has loaded.
std::string loadedLibraries(pid_t pid)
{
    // The kernel lists each mapped file here with its path, so a search of the text for part of a
    // library's name tells whether it is loaded.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

class Accessibility : public Session {
protected:
    void SetUp() override
    {
        startServer();
        session = std::make_unique<SessionBus>(*server);
        ASSERT_EQ(session->failure(), "");
    }

    void TearDown() override
    {
        program.reset();
        statusStandIn.reset();
        accessibilityBus.reset();
        launcherSession.reset();
        session.reset();
        Session::TearDown();
    }

    void startAccessibilityBus(const char* enabledProperty = "IsEnabled")
    {
        accessibilityBus = std::make_unique<AccessibilityBus>(*server, *session);
        ASSERT_EQ(accessibilityBus->failure(), "");
        // With a null property the launcher runs but neither switch is set, which the Switch cases
        // need.
        if (enabledProperty != nullptr) {
            ASSERT_EQ(accessibilityBus->enable(enabledProperty), "");
        }
    }

    // The accessibility bus with a service on the session bus that reports
    // only the one switch on: at-spi-bus-launcher runs on a session bus of
    // its own, and a stand-in names its accessibility bus.
    void startAccessibilityBusReportingAlone(const std::string& enabledProperty)
    {
        launcherSession = std::make_unique<SessionBus>(*server, "launcher-session-bus");
        ASSERT_EQ(launcherSession->failure(), "");
        accessibilityBus = std::make_unique<AccessibilityBus>(*server, *launcherSession);
        ASSERT_EQ(accessibilityBus->failure(), "");
        const std::string address = accessibilityBus->address();
        ASSERT_NE(address, "");
        statusStandIn = std::make_unique<StatusStandIn>(*server, *session, enabledProperty == "IsEnabled",
                                                        enabledProperty == "ScreenReaderEnabled", address);
        ASSERT_EQ(statusStandIn->failure(), "");
    }

    std::vector<std::string> environment() const { return sessionEnvironment(*server, session.get()); }

    // Returns once the question is on screen, which does not mean that the program is on the
    // accessibility bus yet; readTree waits for that.
    void startBox(const std::vector<std::string>& command)
    {
        start(command, environment());
        waitForQuestion();
    }

    // The box's accessible tree, once the program is on the bus.
    std::vector<std::string> readTree()
    {
        // Declared outside the lambda so that the last attempt's output is still there for the
        // failure message and for the return value.
        ProbeResult tree;
        // The probe fails for as long as the program is not on the bus, so it is run again until
        // it succeeds or 30 seconds have passed.
        const bool onBus = waitFor(d, 30s, [&] {
            tree = probe(environment(), {"tree", facts::resourceName});
            return tree.ok;
        });
        EXPECT_TRUE(onBus) << tree.out << program->err();
        return lines(tree.out);
    }

    // The lines the watcher has printed about focus gained, in order.
    static std::vector<std::string> focusGained(const Program& watcher)
    {
        std::vector<std::string> gained;
        for (const std::string& line : lines(watcher.out())) {
            // A match at position 0 means that the line starts with the prefix. The 1 stands for
            // focus gained, so lines about its loss are passed over. What follows the prefix is
            // kept, such as "Yes" push button, with the quotes around the name. The whole output
            // is read anew at each call, so the list covers everything since the watcher started.
            if (line.rfind("object:state-changed:focused 1 ", 0) == 0) {
                gained.push_back(line.substr(std::strlen("object:state-changed:focused 1 ")));
            }
        }
        return gained;
    }

    std::unique_ptr<SessionBus> session;
    std::unique_ptr<AccessibilityBus> accessibilityBus;
    std::unique_ptr<SessionBus> launcherSession;
    std::unique_ptr<StatusStandIn> statusStandIn;
};

TEST_F(Accessibility, ShowsAnAlertNamedByTheCaptionWithTheTextAndYesThenNo)
{
    startAccessibilityBus();
    startBox(vantrelleCommand());
    const std::vector<std::string> tree = readTree();
    // Stops the test here on any other size, since the loop and the checks below index both lists
    // up to 4.
    ASSERT_EQ(tree.size(), 5U) << testing::PrintToString(tree);

    // Two more spaces for each level: the application holds the alert, and the alert holds the
    // label and both buttons. Yes alone is the default and has the focus.
    const std::vector<std::string> expected = {
        "application \"" + facts::resourceName + "\" []",
        "  alert \"" + facts::caption + "\" [active enabled modal sensitive showing visible]",
        "    label \"" + facts::question + "\" [enabled sensitive showing visible]",
        R"x(    push button "Yes" [default enabled focusable focused sensitive showing visible] actions=[click])x",
        R"x(    push button "No" [enabled focusable sensitive showing visible] actions=[click])x",
    };
    std::vector<ProbedObject> objects;
    for (size_t i = 0; i < tree.size(); ++i) {
        objects.push_back(parseObject(tree[i]));
        EXPECT_EQ(objects[i].description, expected[i]);
    }
    // Where a screen reader's mouse review and magnifier look: the window,
    // and the buttons as drawn (their faces lie within the border).
    const Rect frame = geometryOnRoot(d, box.window);
    EXPECT_EQ(objects[1].at.x, frame.x);
    EXPECT_EQ(objects[1].at.y, frame.y);
    EXPECT_EQ(objects[1].at.width, frame.width);
    EXPECT_EQ(objects[1].at.height, frame.height);
    // Objects 3 and 4 are Yes and No by the order checked above. With a one-pixel border, a button
    // at 100 and 62 wide has its face at 101 and 60 wide: 1 apart in position and 2 in size, hence
    // the two tolerances.
    for (const auto& [object, face] : {std::pair{objects[3].at, box.yes}, std::pair{objects[4].at, box.no}}) {
        EXPECT_NEAR(object.x, face.x, 1);
        EXPECT_NEAR(object.y, face.y, 1);
        EXPECT_NEAR(object.width, face.width, 2);
        EXPECT_NEAR(object.height, face.height, 2);
    }
    // The text's drawn extent is not measured, so its place is only bounded: inside the frame's
    // top left corner, above the buttons, and wider than it is high.
    const Rect label = objects[2].at;
    EXPECT_TRUE(label.x > frame.x && label.y > frame.y && label.y + label.height < box.yes.y &&
                label.width > label.height)
        << label.x << "," << label.y << " " << label.width << "x" << label.height;
}

struct FocusCase {
    std::string name;
    // Called with the box up and Yes focused.
    std::function<void(Display*, const QuestionButtons&)> move;
    std::vector<std::string> gained;  // after Yes
};

// Shift goes down before the key and comes up after it; left down, it would change whatever is
// typed next.
void typeWithShift(Display* d, const char* key)
{
    pressKey(d, "Shift_L", true);
    typeKey(d, key);
    pressKey(d, "Shift_L", false);
}

// Down on the button and up off it: the focus moves, nothing is answered.
void pressOff(Display* d, const Rect& button)
{
    movePointer(d, button.x + button.width / 2, button.y + button.height / 2);
    pressButton(d, true);
    // Twenty pixels above the button's top edge. For a button at y 100 and 30 high, the press is
    // at 115 and the release at 80.
    movePointer(d, button.x + button.width / 2, button.y - 20);
    pressButton(d, false);
}

// The form in which the watcher prints a button, name before role; the tree has the role first.
const char* const yesButton = R"("Yes" push button)";
const char* const noButton = R"("No" push button)";

class FocusEvents : public Accessibility, public testing::WithParamInterface<FocusCase> {};

// A screen reader already listening hears the box arrive, its window
// activated and Yes focused, and then each move of the focus.
TEST_P(FocusEvents, AreSentForTheArrivalAndEachMove)
{
    startAccessibilityBus();
    // Must be listening before the box starts, or the events of its arrival would be missed.
    const std::unique_ptr<Program> watcher = startWatcher(*server, environment());
    startBox({ASK_QUESTION_EXECUTABLE});
    ASSERT_TRUE(waitFor(d, 20s, [&] { return focusGained(*watcher).size() == 1; })) << watcher->out();
    const std::string arrival = watcher->out();
    const size_t activated = arrival.find("window:activate 0 \"" + facts::caption + "\" alert");
    EXPECT_NE(activated, std::string::npos) << arrival;
    EXPECT_LT(activated, arrival.find(R"(object:state-changed:focused 1 "Yes")")) << arrival;
    EXPECT_EQ(focusGained(*watcher), std::vector<std::string>{yesButton});

    GetParam().move(d, box);
    // The watcher's output still holds the arrival, so the expected list begins with Yes: for
    // TabAndBack it is Yes, No, Yes.
    std::vector<std::string> expected = {yesButton};
    expected.insert(expected.end(), GetParam().gained.begin(), GetParam().gained.end());
    // Waits for at least as many as expected, so that a surplus event ends the wait too; the
    // comparison after it then rejects the surplus.
    EXPECT_TRUE(waitFor(d, 20s, [&] { return focusGained(*watcher).size() >= expected.size(); })) << watcher->out();
    EXPECT_EQ(focusGained(*watcher), expected);
    EXPECT_TRUE(program->running()) << "a focus move answered";
}

INSTANTIATE_TEST_SUITE_P(Moves, FocusEvents,
                         testing::Values(FocusCase{"TabAndBack",
                                                   [](Display* d, const QuestionButtons&) {
                                                       typeKey(d, "Tab");
                                                       typeKey(d, "Tab");
                                                   },
                                                   {noButton, yesButton}},
                                         FocusCase{"ShiftTab",
                                                   [](Display* d, const QuestionButtons&) { typeWithShift(d, "Tab"); },
                                                   {noButton}},
                                         FocusCase{"Arrows",
                                                   [](Display* d, const QuestionButtons&) {
                                                       // Right and Down go from Yes to No, Left and Up back
                                                       // again, so the four keys together give four moves.
                                                       typeKey(d, "Right");
                                                       typeKey(d, "Left");
                                                       typeKey(d, "Down");
                                                       typeKey(d, "Up");
                                                   },
                                                   {noButton, yesButton, noButton, yesButton}},
                                         FocusCase{"Mouse",
                                                   [](Display* d, const QuestionButtons& box) {
                                                       // No comes first because Yes already has the focus
                                                       // when the box arrives.
                                                       pressOff(d, box.no);
                                                       pressOff(d, box.yes);
                                                   },
                                                   {noButton, yesButton}}),
                         CaseName());

struct ClickCase {
    std::string name;
    std::string button;
    std::string answer;
};

class ClickAction : public Accessibility, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickAction, AnswersAsAClickDoes)
{
    startAccessibilityBus();
    startBox({ASK_QUESTION_EXECUTABLE});
    // Called for its wait, not its result: the click below is tried once, so the program has to be
    // on the bus before it.
    readTree();
    const ProbeResult clicked = probe(environment(), {"click", facts::resourceName, GetParam().button});
    EXPECT_EQ(clicked.out, "done\n");
    expectAnswer(GetParam().answer.c_str());
    expectQuietStderr(program->err());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickAction,
                         testing::Values(ClickCase{"Yes", "Yes", "yes"}, ClickCase{"No", "No", "no"}), CaseName());

// A program that stayed registered with nobody answering would make screen
// readers wait on time-outs for as long as the picture runs.
TEST_F(Accessibility, TheProgramLeavesTheBusOnceAnswered)
{
    startAccessibilityBus();
    startBox(vantrelleCommand());
    // Shows that the program was on the bus to begin with; otherwise the empty list below would
    // prove nothing.
    ASSERT_FALSE(readTree().empty());
    answerNoAndWaitForPicture();
    ProbeResult apps;
    EXPECT_TRUE(waitFor(d, 20s, [&] {
        apps = probe(environment(), {"apps"});
        // A failed probe may print nothing either, so empty output counts only when the probe
        // succeeded.
        return apps.ok && apps.out.empty();
    })) << apps.out;
    // It has to leave the bus while it goes on running, not by ending.
    EXPECT_TRUE(program->running());
    expectEscapeQuits();
}

struct SwitchCase {
    std::string name;
    bool launcher;                 // at-spi-bus-launcher on the session bus
    const char* enabledProperty;   // the switch a screen reader set, or none
    bool sessionBusForTheProgram;  // DBUS_SESSION_BUS_ADDRESS
    bool busAddress;               // AT_SPI_BUS_ADDRESS
    bool noAtBridge;               // NO_AT_BRIDGE=1
    bool onTheBus;
    // The service on the session bus reports the switch on alone, the
    // other off, which at-spi-bus-launcher never does.
    bool alone = false;
};

class Switch : public Accessibility, public testing::WithParamInterface<SwitchCase> {};

// On only where asked for; off, the libraries stay unloaded and no bus or
// service is started to find out.
TEST_P(Switch, PutsTheBoxOnTheBusOnlyWhenAccessibilityIsOn)
{
    const SwitchCase& c = GetParam();
    if (c.launcher && c.alone) {
        ASSERT_NO_FATAL_FAILURE(startAccessibilityBusReportingAlone(c.enabledProperty));
    } else if (c.launcher) {
        ASSERT_NO_FATAL_FAILURE(startAccessibilityBus(c.enabledProperty));
    }
    std::vector<std::string> env = sessionEnvironment(*server, c.sessionBusForTheProgram ? session.get() : nullptr);
    if (c.busAddress) {
        env.push_back("AT_SPI_BUS_ADDRESS=" + accessibilityBus->address());
    }
    if (c.noAtBridge) {
        env.emplace_back("NO_AT_BRIDGE=1");
    }
    start({ASK_QUESTION_EXECUTABLE}, env);
    waitForQuestion();

    if (c.onTheBus) {
        EXPECT_FALSE(readTree().empty());
    } else {
        EXPECT_EQ(loadedLibraries(program->pid()).find("libatk"), std::string::npos);
        if (!c.sessionBusForTheProgram) {
            EXPECT_EQ(loadedLibraries(program->pid()).find("libdbus"), std::string::npos);
        }
        if (!c.launcher) {
            EXPECT_FALSE(session->hasOwner("org.a11y.Bus")) << "the accessibility service was started";
        }
    }
    answer("y");
    expectAnswer("yes");
    EXPECT_EQ(program->err(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Switch,
    testing::Values(SwitchCase{"NoSessionBus", false, nullptr, false, false, false, false},
                    SwitchCase{"SessionBusWithoutTheService", false, nullptr, true, false, false, false},
                    SwitchCase{"ServiceWithNothingEnabled", true, nullptr, true, false, false, false},
                    SwitchCase{"IsEnabled", true, "IsEnabled", true, false, false, true},
                    SwitchCase{"ScreenReaderEnabled", true, "ScreenReaderEnabled", true, false, false, true},
                    SwitchCase{"ScreenReaderEnabledAlone", true, "ScreenReaderEnabled", true, false, false, true, true},
                    SwitchCase{"BusAddressAlone", true, nullptr, false, true, false, true},
                    SwitchCase{"NoAtBridge", true, "IsEnabled", true, false, true, false}),
    CaseName());

// Orca, already running when the box comes, reads it out at once and then
// the button that Tab moves to.
TEST_F(Accessibility, OrcaReadsTheBoxAsItComesAndEachButtonTabReaches)
{
    startAccessibilityBus();
    const ScreenReader orca(*server, *session);
    if (!orca.unavailable().empty()) {
        GTEST_SKIP() << orca.unavailable();
    }
    ASSERT_EQ(orca.failure(), "");
    const auto spoken = [&](const std::string& words, size_t from) {
        return waitFor(d, 20s, [&] { return orca.speech().find(words, from) != std::string::npos; });
    };
    const size_t before = orca.speech().size();
    startBox({ASK_QUESTION_EXECUTABLE});
    EXPECT_TRUE(spoken("alert " + facts::caption, before)) << orca.speech();
    EXPECT_TRUE(spoken(facts::question, before)) << orca.speech();
    EXPECT_TRUE(spoken("Yes push button", before)) << orca.speech();

    const size_t beforeTab = orca.speech().size();
    typeKey(d, "Tab");
    EXPECT_TRUE(spoken("No push button", beforeTab)) << orca.speech();
    typeKey(d, "Return");
    expectAnswer("no");
}

}  // namespace
