// What the program shows and prints, as every test, tool and benchmark expects to find it.
#pragma once

#include <string>

#include "rect.h"

namespace facts {

// The question box.
inline const std::string caption = "Start FullScreen?";
inline const std::string question = "Click Yes to go to full screen (Recommended)";
// WM_CLASS of the question box and of the picture window: res_name, res_class.
inline const std::string resourceName = "vantrelle";
inline const std::string resourceClass = "Vantrelle";

// The picture window after No, or after a Yes where the mode cannot be set.
inline const std::string windowTitle = "Example Vantrelle (Oskerand Maudrin)";
inline constexpr Rect window{100, 100, 350, 350};

// The game mode after a Yes: the switched screen shows its top-left corner
// of this size.
inline constexpr Rect gameMode{0, 0, 640, 480};
inline constexpr int gameModeBitsPerPixel = 16;
// The mode as the program asks GLUT for it.
inline const std::string gameModeString =
    std::to_string(gameMode.width) + "x" + std::to_string(gameMode.height) + ":" + std::to_string(gameModeBitsPerPixel);

// The console: the driver's vendor, renderer and version a line each, then
// the key help; after Escape the banner, and the status.
inline const std::string keyHelp = "\nTouches :\n\tESC - Quitter\n";
inline const std::string banner = "\nAuteur: Maudrin Oskerand\nhttps://oskerand-maudrin.example/\n";
inline constexpr int escapeStatus = 1;

// The report for the three strings, as printed.
inline std::string report(const std::string& vendor, const std::string& renderer, const std::string& version)
{
    return vendor + "\n" + renderer + "\n" + version + "\n" + keyHelp;
}

// A regular expression for the report whatever the driver's strings.
inline const std::string reportPattern = report("[^\n]+", "[^\n]+", "[^\n]+");

}  // namespace facts
