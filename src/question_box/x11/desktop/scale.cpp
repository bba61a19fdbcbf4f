// The question box's scale: the dpi from the Xft.dpi resource or the desktop's XSETTINGS, watched while the box is up.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/desktop/settings.h"
#include "question_box/x11/desktop/xft_resources.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/text/text.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace questionbox {

namespace {

// The manager's window, watched for new settings and for its end. The
// server is held while it is looked up, so that it cannot go between the
// look-up and the watch.
void findSettingsManager(Box& box)
{
    XGrabServer(box.display);
    box.desktop.settingsOwner = XGetSelectionOwner(box.display, box.desktop.settingsSelection);
    if (box.desktop.settingsOwner != None) {
        XSelectInput(box.display, box.desktop.settingsOwner, PropertyChangeMask | StructureNotifyMask);
    }
    XUngrabServer(box.display);
    XFlush(box.display);
}

// The resource comes first, as in Xft itself. Of the settings, GNOME's
// Xft/DPI already holds the window scale, while a settings file written by
// hand often gives the scale beside the plain 96 dpi: the larger of the two
// is meant either way. A source whose dpi is not sane counts as unset.
double desktopDpi(const DesktopSettings& settings, const DesktopResources& resources)
{
    const double resource = resources.dpi();
    if (resource > 0.0) {
        return resource;
    }
    const DesktopScale scale = settings.scale();
    return std::max(saneDpi(scale.xftDpi), saneDpi(96.0 * scale.windowScale));
}

// The fonts, the labels' own font among them, opened again at a dpi, at
// their full size; false where no font opens at it, and the box keeps its
// fonts, its dpi and its shrink.
bool openFontsAt(Box& box, double dpi)
{
    const double before = box.dpi;
    const double shrink = box.fontShrink;
    box.dpi = dpi;
    box.fontShrink = 1.0;
    if (!rescaleFonts(box)) {
        box.dpi = before;
        box.fontShrink = shrink;
        return false;
    }
    return true;
}

}  // namespace

void watchScale(Box& box)
{
    char selection[32];
    std::snprintf(selection, sizeof selection, "_XSETTINGS_S%d", box.screen);
    box.desktop.settingsSelection = XInternAtom(box.display, selection, False);
    box.desktop.settingsProperty = XInternAtom(box.display, "_XSETTINGS_SETTINGS", False);
    box.desktop.manager = XInternAtom(box.display, "MANAGER", False);
    // The resources change on the root, and a new manager says so there.
    XSelectInput(box.display, RootWindow(box.display, box.screen), PropertyChangeMask | StructureNotifyMask);
    findSettingsManager(box);
    // Xlib's copy of the resources, read as the box connected, is new enough
    // here, and costs no round trip.
    const DesktopSettings settings(box);
    const DesktopResources resources = desktopResources(box, false);
    box.dpi = desktopDpi(settings, resources);
    box.look = desktopLook(settings, resources);
}

bool followScale(Box& box, const XEvent& event)
{
    const Window root = RootWindow(box.display, box.screen);
    const DesktopWatch& desktop = box.desktop;
    bool changed = false;
    switch (event.type) {
    case PropertyNotify:
        changed = (event.xproperty.window == root && event.xproperty.atom == XA_RESOURCE_MANAGER) ||
                  (event.xproperty.window == desktop.settingsOwner && event.xproperty.atom == desktop.settingsProperty);
        break;
    case ClientMessage:
        changed = event.xclient.window == root && event.xclient.message_type == desktop.manager &&
                  static_cast<Atom>(event.xclient.data.l[1]) == desktop.settingsSelection;
        break;
    case DestroyNotify:
        changed = event.xdestroywindow.window == desktop.settingsOwner;
        break;
    default:
        break;
    }
    if (!changed) {
        return false;
    }
    box.desktop.scaleToRead = true;
    box.desktop.managerToFind = box.desktop.managerToFind || event.type != PropertyNotify;
    return true;
}

Change followScaleChange(Box& box)
{
    DesktopWatch& desktop = box.desktop;
    if (!desktop.scaleToRead) {
        return Change::none;
    }
    if (desktop.managerToFind) {
        findSettingsManager(box);
    }
    desktop.scaleToRead = false;
    desktop.managerToFind = false;
    // Each is read once for the dpi and the looks both.
    const DesktopSettings settings(box);
    const DesktopResources resources = desktopResources(box, true);
    const double dpi = desktopDpi(settings, resources);
    const DesktopLook look = desktopLook(settings, resources);
    bool newText = false;
    Change change = Change::none;
    if (!(look == box.look)) {
        newText = look.fontName != box.look.fontName || !(look.rendering == box.look.rendering);
        box.look = look;
        if (followScheme(box)) {
            change = Change::redraw;
        }
    }
    if ((dpi != box.dpi || newText) && openFontsAt(box, dpi)) {
        change = Change::refit;
    }
    return change;
}

int scaled(const Box& box, int pixelsAt96)
{
    const double factor = box.dpi > 0.0 ? box.dpi / 96.0 : 1.0;
    return std::max(1, static_cast<int>(std::lround(pixelsAt96 * factor)));
}

}  // namespace questionbox
