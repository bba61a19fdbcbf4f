// The desktop's looks for the question box: its theme's name, font and text rendering, read and followed.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/desktop/settings.h"
#include "question_box/x11/window/window.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <string>

namespace questionbox {

namespace {

struct Named {
    const char* name;
    int value;
};

// The names XSETTINGS and the Xft resources give fontconfig's constants.
constexpr Named hintStyles[] = {{"hintnone", FC_HINT_NONE},
                                {"hintslight", FC_HINT_SLIGHT},
                                {"hintmedium", FC_HINT_MEDIUM},
                                {"hintfull", FC_HINT_FULL}};
constexpr Named subpixelOrders[] = {{"none", FC_RGBA_NONE}, {"rgb", FC_RGBA_RGB},   {"bgr", FC_RGBA_BGR},
                                    {"vrgb", FC_RGBA_VRGB}, {"vbgr", FC_RGBA_VBGR}, {"unknown", FC_RGBA_UNKNOWN}};
constexpr Named lcdFilters[] = {{"none", FC_LCD_NONE},
                                {"lcdnone", FC_LCD_NONE},
                                {"lcddefault", FC_LCD_DEFAULT},
                                {"lcdlight", FC_LCD_LIGHT},
                                {"lcdlegacy", FC_LCD_LEGACY}};

// The value a name stands for, or a small number as itself, as Xft reads
// its resources; -1 for anything else.
int valueOf(const std::string& text, const Named* first, const Named* last, int largest)
{
    const Named* found = std::find_if(first, last, [&text](const Named& named) { return text == named.name; });
    if (found != last) {
        return found->value;
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] - '0' <= largest) {
        return text[0] - '0';
    }
    return -1;
}

template <std::size_t count>
int namedValue(const std::string& text, const Named (&names)[count], int largest)
{
    return valueOf(text, std::begin(names), std::end(names), largest);
}

// A resource's boolean as Xft reads it: true, yes, on or 1; false, no, off
// or 0. -1 for anything else.
int resourceBool(const std::string& text)
{
    std::string folded;
    for (const char c : text) {
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (folded == "true" || folded == "yes" || folded == "on" || folded == "1") {
        return FcTrue;
    }
    if (folded == "false" || folded == "no" || folded == "off" || folded == "0") {
        return FcFalse;
    }
    return -1;
}

// An XSETTINGS boolean: 0 or 1, where -1 leaves the choice to the toolkit.
int settingBool(const DesktopSettings& settings, const char* name)
{
    const int* value = settings.integer(name);
    return value != nullptr && (*value == 0 || *value == 1) ? *value : -1;
}

template <std::size_t count>
int settingNamed(const DesktopSettings& settings, const char* name, const Named (&names)[count])
{
    const std::string* value = settings.text(name);
    return value != nullptr ? namedValue(*value, names, -1) : -1;
}

// Each from XSETTINGS where the manager gives it, else from the resources,
// as GTK takes them.
TextRendering rendering(const DesktopSettings& settings, const DesktopResources& resources)
{
    TextRendering r;
    r.antialias = settingBool(settings, "Xft/Antialias");
    r.hinting = settingBool(settings, "Xft/Hinting");
    r.hintStyle = settingNamed(settings, "Xft/HintStyle", hintStyles);
    r.rgba = settingNamed(settings, "Xft/RGBA", subpixelOrders);
    r.lcdFilter = settingNamed(settings, "Xft/Lcdfilter", lcdFilters);
    if (r.antialias < 0) {
        r.antialias = resourceBool(resources.xft("antialias", "Antialias"));
    }
    if (r.hinting < 0) {
        r.hinting = resourceBool(resources.xft("hinting", "Hinting"));
    }
    if (r.hintStyle < 0) {
        r.hintStyle = namedValue(resources.xft("hintstyle", "HintStyle"), hintStyles, FC_HINT_FULL);
    }
    if (r.rgba < 0) {
        r.rgba = namedValue(resources.xft("rgba", "Rgba"), subpixelOrders, FC_RGBA_NONE);
    }
    if (r.lcdFilter < 0) {
        r.lcdFilter = namedValue(resources.xft("lcdfilter", "LcdFilter"), lcdFilters, FC_LCD_LEGACY);
    }
    return r;
}

}  // namespace

DesktopLook desktopLook(const DesktopSettings& settings, const DesktopResources& resources)
{
    DesktopLook look;
    if (const std::string* theme = settings.text("Net/ThemeName")) {
        look.themeName = *theme;
    }
    if (const std::string* font = settings.text("Gtk/FontName")) {
        look.fontName = *font;
    }
    look.rendering = rendering(settings, resources);
    return look;
}

}  // namespace questionbox
