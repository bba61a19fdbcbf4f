// Display modes, grabs and processes, read from outside the program.
#include "modes.h"

#include "drive.h"

#include <X11/extensions/xf86vmode.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

// Looks at the program from a second X connection and from /proc, without its cooperation.
// answerYesAndWaitForGameMode leads it into the game mode, polling currentMode until the switch
// shows and only then checking the picture. The other functions test whether input can be grabbed,
// list the program's processes on one display, and cut a window's client off.
std::ostream& operator<<(std::ostream& out, const DisplayMode& mode)
{
    return out << mode.width << "x" << mode.height;
}

DisplayMode currentMode(Display* display)
{
    int dotClock = 0;
    XF86VidModeModeLine line{};
    if (XF86VidModeGetModeLine(display, DefaultScreen(display), &dotClock, &line) == 0) {
        return {};
    }
    // Xlib allocates the private part of the mode line only when its size is above zero, and the
    // caller has to free it.
    if (line.privsize > 0) {
        XFree(line.c_private);
    }
    return {line.hdisplay, line.vdisplay};
}

std::string answerYesAndWaitForGameMode(Display* display, const Program& program)
{
    QuestionButtons box;
    if (!waitForQuestion(display, 20s, box)) {
        return "no question box drawn; stderr: " + program.err();
    }
    movePointer(display, 2, 2);
    typeKey(display, "y");
    const DisplayMode gameMode{facts::gameMode.width, facts::gameMode.height};
    // The mode comes before the triangle because the triangle is probed in the 640 by 480 corner
    // that the switched screen shows. The three waits allow 20, 20 and 10 seconds.
    if (!waitFor(display, 20s, [&] { return currentMode(display) == gameMode; })) {
        std::ostringstream problem;
        problem << "mode is " << currentMode(display) << "; stderr: " << program.err();
        return problem.str();
    }
    return waitForTriangle(display, facts::gameMode, 10s);
}

bool canGrabKeyboardAndPointer(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    // Tried even when the keyboard grab failed. The ungrabs below release only what this client
    // holds, so they do nothing after a failed grab.
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return keyboard && pointer;
}

std::vector<pid_t> processesOf(const std::string& executable, const std::string& displayName)
{
    std::error_code error;
    // Resolves symbolic links, since /proc gives each executable by its resolved path.
    const std::filesystem::path wanted = std::filesystem::canonical(executable, error);
    const std::string variable = "DISPLAY=" + displayName;
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // The error test matters when both paths are empty: an unreadable link would otherwise
        // equal an executable that couldn't be resolved.
        if (std::filesystem::read_symlink(entry.path() / "exe", error) != wanted || error) {
            continue;
        }
        std::ifstream environment(entry.path() / "environ");
        // Entries in environ end in a null byte. Comparing the whole entry keeps display :1 from
        // matching :10.
        for (std::string item; std::getline(environment, item, '\0');) {
            if (item == variable) {
                found.push_back(std::stoi(name));
                break;
            }
        }
    }
    return found;
}

void killClientOf(Display* display, Window window)
{
    XKillClient(display, window);
    // Waits until the server has handled the kill request, so callers can look at the result at
    // once.
    XSync(display, False);
}
