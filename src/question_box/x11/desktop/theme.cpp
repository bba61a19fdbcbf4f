// The question box's colour scheme, chosen from the desktop portal, GTK_THEME and the XSETTINGS theme name.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/window/window.h"

#include <cstdlib>
#include <string>

namespace questionbox {

namespace {

// What a GTK theme's name says, with the variant that GTK_THEME may give
// after a colon: GNOME's two high-contrast themes by their names, a dark
// theme by its variant or the "-dark" that its name ends in; any other
// theme is light.
ColourScheme schemeOfTheme(const std::string& name, const std::string& variant)
{
    const bool dark = variant == "dark";
    if (name == "HighContrastInverse") {
        return ColourScheme::highContrastInverse;
    }
    if (name == "HighContrast") {
        return dark ? ColourScheme::highContrastInverse : ColourScheme::highContrast;
    }
    const std::string darkEnding = "-dark";
    const bool darkName = name.size() > darkEnding.size() &&
                          name.compare(name.size() - darkEnding.size(), darkEnding.size(), darkEnding) == 0;
    return dark || darkName ? ColourScheme::dark : ColourScheme::light;
}

// The portal says something where it prefers dark or light, or asks for
// high contrast; where it has no preference the other sources speak.
bool portalSays(const PortalAppearance& portal)
{
    return portal.colorScheme == 1 || portal.colorScheme == 2 || portal.contrast == 1;
}

ColourScheme schemeOfPortal(const PortalAppearance& portal)
{
    const bool dark = portal.colorScheme == 1;
    if (portal.contrast == 1) {
        return dark ? ColourScheme::highContrastInverse : ColourScheme::highContrast;
    }
    return dark ? ColourScheme::dark : ColourScheme::light;
}

}  // namespace

ColourScheme chooseScheme(const PortalAppearance& portal, const char* gtkTheme, const std::string& themeName)
{
    if (portalSays(portal)) {
        return schemeOfPortal(portal);
    }
    if (gtkTheme != nullptr && gtkTheme[0] != '\0') {
        const std::string theme = gtkTheme;
        const std::size_t colon = theme.find(':');
        return colon == std::string::npos ? schemeOfTheme(theme, "")
                                          : schemeOfTheme(theme.substr(0, colon), theme.substr(colon + 1));
    }
    return schemeOfTheme(themeName, "");
}

ColourScheme desktopScheme(Box& box)
{
    awaitPortal(box);
    return chooseScheme(portalAppearance(box), std::getenv("GTK_THEME"), box.look.themeName);
}

bool followScheme(Box& box)
{
    const ColourScheme scheme = chooseScheme(portalAppearance(box), std::getenv("GTK_THEME"), box.look.themeName);
    return scheme != box.scheme && recolour(box, scheme);
}

}  // namespace questionbox
