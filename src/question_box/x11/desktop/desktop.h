// What the desktop says of the question box's scale and looks: XSETTINGS, the Xft resources, the theme and the portal.
#pragma once

#include "question_box/x11/box.h"

#include <string>

namespace questionbox {

// The box's dpi, from the Xft.dpi resource or else from the desktop's
// XSETTINGS (Xft/DPI, Gdk/WindowScalingFactor), and its looks, read; and the
// watch on both set, so that their changes reach the box while it is up.
void watchScale(Box& box);
// Takes an event that may tell of a new scale or new looks, to be read once
// the queued events are taken. False for other events.
bool followScale(Box& box, const XEvent& event);
// Reads the scale and the looks where an event told of a change: opens the
// fonts anew at a new dpi or for a new font or rendering (Change::refit), and
// makes the colours of a new scheme (Change::redraw). Where no font opens at
// the new dpi, the box keeps its fonts and its dpi.
Change followScaleChange(Box& box);
// A measure of so many pixels at 96 dpi, at the box's scale; at least one.
int scaled(const Box& box, int pixelsAt96);

// The scheme the desktop asks for, from the first source that says: the
// portal's appearance, then GTK_THEME ("Adwaita:dark"), then the theme's
// name in XSETTINGS ("Adwaita-dark", "HighContrast", "HighContrastInverse");
// light where none says.
ColourScheme chooseScheme(const PortalAppearance& portal, const char* gtkTheme, const std::string& themeName);
// The scheme for the box when it is prepared: the portal's answer waited
// for, within its bound, where the box asked it.
ColourScheme desktopScheme(Box& box);

// Asks the desktop portal on the session bus for its appearance, without
// waiting; nothing where there is no session bus.
void askPortal(Box& box);
// Follows the portal's answer, where it comes late, and its changes while
// the box is up; call it once the box's window is made. Where the portal is
// gone or no thread can watch it, the box keeps what it said.
void watchPortal(Box& box);
// Takes an event that tells of a new appearance from the portal, and makes
// the colours of its scheme: Change::redraw then. Change::none for other
// events.
Change followPortal(Box& box, const XEvent& event);
void closePortal(Box& box);

// Between the files of desktop/.

class DesktopSettings;
class DesktopResources;

// Waits for the portal's answer until 300 ms after the box asked, no
// longer; where no portal is on the bus, the box stops asking.
void awaitPortal(Box& box);
// What the portal has said so far.
PortalAppearance portalAppearance(const Box& box);
// Makes the colours of the scheme the sources give now, where it is not the
// box's; true when the box must be drawn again in them.
bool followScheme(Box& box);
// The theme's name, the font and the text rendering, as the desktop's
// XSETTINGS and resources give them.
DesktopLook desktopLook(const DesktopSettings& settings, const DesktopResources& resources);

}  // namespace questionbox
