// The dummy driver's screens, written out as Xorg configuration files.
#include "xorg_dummy.h"

#include <sys/stat.h>

#include <sstream>

#include "scratch.h"

namespace {

// What tells the dummy driver's screens apart.
struct DummyScreen {
    // Has to hold the virtual screen at four bytes a pixel: 2560 x 1024 x 4 bytes is 10240 KB,
    // within the two-monitor screen's 32768.
    int videoRamKb;
    // Each entry starts with the mode's quoted name; dummyConfig puts the Modeline keyword before
    // it.
    std::vector<std::string> modelines;
    // Quoted names separated by spaces, each defined in modelines. The server starts in the first.
    std::string modes;
    // Width and height separated by a space, as the Virtual line takes them.
    std::string virtualSize;
    int xScreens = 1;  // of this kind, side by side; Xinerama joins them where there are more
};

// The pixel clock in MHz comes first, then four horizontal and four vertical timings. 65 MHz over
// 1344 columns is 48.4 kHz, and over 806 rows 60 Hz, both inside the monitor's ranges in
// dummyConfig.
const char* const mode1024x768 = R"("1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync)";

// 1024x768 and 640x480 modes: full screen can switch between them.
const DummyScreen switchingScreen = {
    16384,
    {mode1024x768, R"("640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync)"},
    R"("1024x768" "640x480")",
    "1024 768"};

// Two outputs of the dummy driver can share one 2560-pixel-wide frame
// buffer; the second output is switched on once the server runs.
const DummyScreen twoMonitorScreen = {32768,
                                      {R"("1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync)"},
                                      R"("1280x1024")",
                                      "2560 1024"};

// Two screens of 1024x768 side by side make one desktop of 2048x768.
const DummyScreen xineramaScreens = {16384, {mode1024x768}, R"("1024x768")", "1024 768", 2};

// Builds the whole configuration as text. The sections refer to each other by identifier, so the
// names in the layout, device and screen sections must stay in step. With automatic devices off,
// the server leaves the machine's real keyboard and mouse alone.
std::string dummyConfig(const DummyScreen& screen)
{
    std::ostringstream config;
    config << "Section \"ServerFlags\"\n"
              "    Option \"AutoAddDevices\" \"false\"\n"
              "    Option \"AutoEnableDevices\" \"false\"\n"
              "    Option \"DontVTSwitch\" \"true\"\n";
    if (screen.xScreens > 1) {
        config << "    Option \"Xinerama\" \"true\"\n";
    }
    config << "EndSection\n"
              "Section \"ServerLayout\"\n"
              "    Identifier \"layout\"\n";
    for (int i = 0; i < screen.xScreens; ++i) {
        config << "    Screen " << i << " \"screen" << i << "\"";
        // The first screen has no neighbour to refer to; the second becomes Screen 1 "screen1"
        // RightOf "screen0".
        if (i > 0) {
            config << " RightOf \"screen" << i - 1 << "\"";
        }
        config << "\n";
    }
    config << "EndSection\n"
              "Section \"Monitor\"\n"
              "    Identifier \"monitor\"\n"
              "    HorizSync 28.0-80.0\n"
              "    VertRefresh 48.0-75.0\n";
    // Xorg drops modes outside the sync ranges above, so a new modeline must fit them or the
    // ranges must grow. The 640x480 one gives 25.175 MHz / 800 = 31.5 kHz and 59.9 Hz.
    for (const std::string& modeline : screen.modelines) {
        config << "    Modeline " << modeline << "\n";
    }
    config << "EndSection\n";
    // Each X screen needs a device of its own, while all of them share the one monitor section.
    for (int i = 0; i < screen.xScreens; ++i) {
        config << "Section \"Device\"\n"
               << "    Identifier \"dummy" << i << "\"\n"
               << "    Driver \"dummy\"\n"
               << "    VideoRam " << screen.videoRamKb << "\n"
               << "EndSection\n"
                  "Section \"Screen\"\n"
               << "    Identifier \"screen" << i << "\"\n"
               << "    Device \"dummy" << i << "\"\n"
               << "    Monitor \"monitor\"\n"
                  "    DefaultDepth 24\n"
                  "    SubSection \"Display\"\n"
                  "        Depth 24\n"
               << "        Modes " << screen.modes << "\n"
               << "        Virtual " << screen.virtualSize << "\n"
               << "    EndSubSection\n"
                  "EndSection\n";
    }
    return config.str();
}

const DummyScreen& screenOf(XServer::Kind kind)
{
    switch (kind) {
    case XServer::Kind::xorgTwoMonitors:
        return twoMonitorScreen;
    case XServer::Kind::xorgXinerama:
        return xineramaScreens;
    // Kinds without a case of their own get the screen that can switch modes.
    default:
        return switchingScreen;
    }
}

}  // namespace

// The order matters: DUMMY1 can only be set to 1280x1024 after the mode has been added to it. The
// second command then widens the frame buffer to 1280 + 1280 = 2560 and puts DUMMY1 at x 1280,
// right of DUMMY0.
const std::vector<std::vector<std::string>> twoMonitorSetUp = {
    {"xrandr", "--addmode", "DUMMY1", "1280x1024"},
    {"xrandr", "--fb", "2560x1024", "--output", "DUMMY0", "--mode", "1280x1024", "--pos", "0x0", "--primary",
     "--output", "DUMMY1", "--mode", "1280x1024", "--pos", "1280x0"},
};

std::vector<std::string> xorgDummyCommand(XServer::Kind kind, const std::string& scratch, int displayFd)
{
    const std::string config = scratch + "/xorg.conf";
    const std::string configDir = scratch + "/xorg.conf.d";
    writeFile(config, dummyConfig(screenOf(kind)));
    // An empty folder for -configdir, so the snippets in the machine's own /etc/X11/xorg.conf.d
    // are not merged into this configuration.
    mkdir(configDir.c_str(), 0700);
    // With -displayfd the server picks a free display number and writes it to the descriptor,
    // which must therefore stay open in the started process. With -noreset it keeps its state when
    // the last client leaves.
    return {"Xorg",    "-displayfd", std::to_string(displayFd),
            "-config", config,       "-configdir",
            configDir, "-noreset",   "-nolisten",
            "tcp",     "-logfile",   scratch + "/xorg.log"};
}
