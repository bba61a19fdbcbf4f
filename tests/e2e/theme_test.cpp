// The question box dressed as the desktop is: its colour scheme from the desktop portal, GTK_THEME and the XSETTINGS
// theme name, its font from Gtk/FontName, its text rendering from XSETTINGS or the Xft resources, each followed while
// it is up; and the box in time beside a portal that never answers.

#include "session.h"

#include "accessibility_session.h"
#include "case_name.h"
#include "under_test.h"

#include <X11/Xft/Xft.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace {

// ---- Colours and their contrast ---------------------------------------------

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(Rgb c)
{
    const auto linear = [](int channel) {
        const double s = channel / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(Rgb c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
    return text;
}

// What each scheme paints: the face, the text, the icon's disc and the focus
// ring; and the contrast its text must reach on the face.
struct Scheme {
    const char* name;
    Rgb face;
    Rgb text;
    Rgb disc;
    Rgb ring;
    double leastContrast;
};

const Scheme light{"light", {0xef, 0xef, 0xef}, {0x20, 0x20, 0x20}, {0x34, 0x65, 0xa4}, {0x34, 0x65, 0xa4}, 4.5};
const Scheme dark{"dark", {0x24, 0x24, 0x24}, {0xee, 0xee, 0xec}, {0x78, 0xae, 0xed}, {0x78, 0xae, 0xed}, 4.5};
const Scheme highContrast{"high contrast", {0xff, 0xff, 0xff}, {0, 0, 0}, {0x1a, 0x3e, 0x8c}, {0x1a, 0x3e, 0x8c}, 7.0};
const Scheme inverse{"high contrast inverse", {0, 0, 0}, {0xff, 0xff, 0xff}, {0xff, 0xff, 0}, {0xff, 0xff, 0}, 7.0};

// What the box shows, read from a capture of its window: the face at its
// corner; the icon, the only part in the disc's colour in the left quarter;
// beside it the text, of which the pixel that stands out most from the face;
// and the ring's pixels right of the icon, where the buttons are.
struct Seen {
    bool up = false;
    Rgb face;
    Rect icon;
    Rgb text{-1, -1, -1};
    int ringPixels = 0;
    std::set<std::tuple<int, int, int>> textColours;

    std::string describe() const
    {
        std::ostringstream out;
        out << "face " << hex(face) << ", icon " << icon.width << "x" << icon.height << ", text " << hex(text)
            << " at contrast " << contrast(text, face) << ", " << textColours.size() << " colours in the text, "
            << ringPixels << " ring pixels";
        return out.str();
    }
};

Seen look(Display* d, const Scheme& scheme)
{
    Seen seen;
    const Window w = findQuestion(d);
    if (w == None) {
        return seen;
    }
    const Rect where = geometryOnRoot(d, w);
    const Capture picture(d, where);
    if (picture.empty() || where.width < 40) {
        return seen;
    }
    seen.up = true;
    seen.face = picture.at(1, 1);
    int left = where.width;
    int top = where.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < where.height; ++y) {
        for (int x = 0; x < where.width / 4; ++x) {
            if (picture.at(x, y) == scheme.disc) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return seen;
    }
    seen.icon = {left, top, right - left + 1, bottom - top + 1};
    double most = 0.0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = right + 2; x < where.width - 2; ++x) {
            const Rgb c = picture.at(x, y);
            seen.textColours.insert({c.r, c.g, c.b});
            if (contrast(c, seen.face) > most) {
                most = contrast(c, seen.face);
                seen.text = c;
            }
        }
    }
    for (int y = 0; y < where.height; ++y) {
        for (int x = right + 2; x < where.width; ++x) {
            seen.ringPixels += picture.at(x, y) == scheme.ring ? 1 : 0;
        }
    }
    return seen;
}

// The scheme's face with its text, icon and ring, and the text's contrast.
bool shows(const Seen& seen, const Scheme& scheme)
{
    return seen.up && seen.face == scheme.face && seen.icon.width > 8 && seen.ringPixels > 0 &&
           seen.text == scheme.text && contrast(seen.text, seen.face) >= scheme.leastContrast;
}

// ---- The desktop's sources --------------------------------------------------

// Where the box's session bus comes from.
enum class Bus {
    none,           // no session bus at all
    withoutPortal,  // a bus on which no portal runs
    portal,         // the stand-in portal on it
    silent,         // a socket that takes the connection and never answers
};

class Theme : public Session {
protected:
    void SetUp() override { startServer(); }

    void TearDown() override
    {
        Session::TearDown();
        portal.reset();
        bus.reset();
        settings.reset();
        if (silentSocket >= 0) {
            close(silentSocket);
        }
    }

    void startSettingsManager(const std::string& published)
    {
        settings = std::make_unique<SettingsManager>(*server, published);
        ASSERT_EQ(settings->failure(), "");
    }

    // The portal answers Read as mode says (see stand_in_portal.cpp).
    void startBus(Bus kind, const std::string& portalSettings = "", const char* mode = "twice")
    {
        if (kind == Bus::none) {
            return;
        }
        if (kind == Bus::silent) {
            listenSilently();
            return;
        }
        bus = std::make_unique<SessionBus>(*server);
        ASSERT_EQ(bus->failure(), "");
        if (kind == Bus::portal) {
            portalFile = server->scratchPath() + "/portal-settings";
            writeFile(portalFile, portalSettings);
            portal = std::make_unique<Program>(std::vector<std::string>{STAND_IN_PORTAL_EXECUTABLE, portalFile, mode},
                                               sessionEnvironment(*server, bus.get()));
            ASSERT_TRUE(waitFor(d, 20s, [&] { return portal->out().find("ready\n") != std::string::npos; }))
                << "the stand-in portal did not start: " << portal->err();
        }
    }

    // A bus that accepts the box's connection into its backlog and never
    // reads from it, as a hung session bus does.
    void listenSilently()
    {
        silentAddress = server->scratchPath() + "/silent-bus";
        silentSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(silentAddress.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, silentAddress.c_str());
        ASSERT_EQ(bind(silentSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(silentSocket, 4), 0);
    }

    // Writes the portal's new settings and has it tell of those that changed.
    void changePortal(const std::string& portalSettings)
    {
        writeFile(portalFile, portalSettings);
        portal->signal(SIGHUP);
    }

    std::vector<std::string> boxEnvironment(const std::string& gtkTheme = "")
    {
        std::vector<std::string> environment =
            bus != nullptr ? sessionEnvironment(*server, bus.get()) : environmentFor(*server);
        if (!silentAddress.empty()) {
            environment = sessionEnvironment(*server, nullptr);
            environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + silentAddress);
            // Only the portal is asked of here: the screen reader's question
            // to the bus is bounded on its own.
            environment.emplace_back("NO_AT_BRIDGE=1");
        }
        if (!gtkTheme.empty()) {
            environment.push_back("GTK_THEME=" + gtkTheme);
        }
        return environment;
    }

    // Waits until the box shows the scheme; false, with what it showed in
    // seen, where it does not in time.
    bool waitForScheme(const Scheme& scheme, std::chrono::milliseconds timeout, Seen& seen)
    {
        return waitFor(d, timeout, [&] { return shows(seen = look(d, scheme), scheme); });
    }

    void expectScheme(const Scheme& scheme)
    {
        Seen seen;
        EXPECT_TRUE(waitForScheme(scheme, 10s, seen))
            << "not drawn in the " << scheme.name << " scheme: " << seen.describe();
    }

    void closeBox()
    {
        typeKey(d, "n");
        expectAnswer("no");
    }

    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<SessionBus> bus;
    std::unique_ptr<Program> portal;
    std::string portalFile;
    std::string silentAddress;
    int silentSocket = -1;
};

// xsettingsd's lines for a theme name.
std::string themeName(const std::string& name)
{
    return "Net/ThemeName \"" + name + "\"\n";
}

// ---- The scheme, from each source -------------------------------------------

struct SchemeCase {
    const char* name;
    Bus bus;
    std::string portal;  // what the portal serves
    const char* mode;    // how it answers Read
    std::string gtkTheme;
    std::string xsettings;
    const Scheme* expected;
};

class SchemeSources : public Theme, public testing::WithParamInterface<SchemeCase> {};

// The first source that says decides; where none does, the box is light.
// Its text stands out from its face as far as the scheme wants, and the
// icon and the focus ring are the scheme's.
TEST_P(SchemeSources, DrawTheBoxInTheSchemeOfTheFirstThatSays)
{
    const SchemeCase& c = GetParam();
    if (!c.xsettings.empty()) {
        ASSERT_NO_FATAL_FAILURE(startSettingsManager(c.xsettings));
    }
    ASSERT_NO_FATAL_FAILURE(startBus(c.bus, c.portal, c.mode));
    start({ASK_QUESTION_EXECUTABLE}, boxEnvironment(c.gtkTheme));
    expectScheme(*c.expected);
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SchemeSources,
    testing::Values(
        SchemeCase{"NoneSays", Bus::none, "", "", "", "", &light},
        SchemeCase{"ThemeNameDark", Bus::none, "", "", "", themeName("Adwaita-dark"), &dark},
        SchemeCase{"ThemeNameLight", Bus::none, "", "", "", themeName("Adwaita"), &light},
        SchemeCase{"ThemeNameHighContrast", Bus::none, "", "", "", themeName("HighContrast"), &highContrast},
        SchemeCase{"ThemeNameHighContrastInverse", Bus::none, "", "", "", themeName("HighContrastInverse"), &inverse},
        SchemeCase{"GtkThemeDarkVariant", Bus::none, "", "", "Adwaita:dark", "", &dark},
        SchemeCase{"GtkThemeBeforeThemeName", Bus::none, "", "", "Adwaita", themeName("Adwaita-dark"), &light},
        SchemeCase{"PortalDark", Bus::portal, "color-scheme 1\ncontrast 0\n", "twice", "", "", &dark},
        SchemeCase{"PortalHighContrast", Bus::portal, "color-scheme 0\ncontrast 1\n", "twice", "", "", &highContrast},
        SchemeCase{"PortalDarkAndHighContrast", Bus::portal, "color-scheme 1\ncontrast 1\n", "twice", "", "", &inverse},
        // Debian 12's portal has no contrast, and says so with an error.
        SchemeCase{"PortalWithoutContrast", Bus::portal, "color-scheme 1\n", "twice", "", "", &dark},
        SchemeCase{"PortalReadInOneVariant", Bus::portal, "color-scheme 1\ncontrast 0\n", "once", "", "", &dark},
        SchemeCase{"PortalBeforeGtkTheme", Bus::portal, "color-scheme 1\n", "twice", "Adwaita", "", &dark},
        SchemeCase{"PortalPrefersLightBeforeThemeName", Bus::portal, "color-scheme 2\n", "twice", "",
                   themeName("Adwaita-dark"), &light},
        SchemeCase{"PortalWithoutPreference", Bus::portal, "color-scheme 0\ncontrast 0\n", "twice", "",
                   themeName("Adwaita-dark"), &dark},
        // A value of another type, or out of range, says nothing.
        SchemeCase{"PortalValueOfAnotherType", Bus::portal, "color-scheme dark\ncontrast high\n", "twice", "",
                   themeName("HighContrast"), &highContrast},
        SchemeCase{"PortalValueOutOfRange", Bus::portal, "color-scheme 7\ncontrast 9\n", "twice", "",
                   themeName("HighContrast"), &highContrast},
        SchemeCase{"SessionBusWithoutPortal", Bus::withoutPortal, "", "", "", themeName("Adwaita-dark"), &dark}),
    CaseName());

// ---- The scheme, followed while the box is up -------------------------------

enum class Change { themeName, portalSetting, portalAnswers };

struct LiveCase {
    const char* name;
    Bus bus;
    std::string portal;
    const char* mode;
    std::string xsettings;
    Change change;
    std::string after;  // the new theme's lines, or what the portal serves now
    const Scheme* before;
    const Scheme* expected;
};

class SchemeWhileUp : public Theme, public testing::WithParamInterface<LiveCase> {};

TEST_P(SchemeWhileUp, DrawTheBoxAnewInTheNewScheme)
{
    const LiveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSettingsManager(c.xsettings));
    ASSERT_NO_FATAL_FAILURE(startBus(c.bus, c.portal, c.mode));
    start({ASK_QUESTION_EXECUTABLE}, boxEnvironment());
    Seen seen;
    ASSERT_TRUE(waitForScheme(*c.before, 10s, seen))
        << "not drawn in the " << c.before->name << " scheme at first: " << seen.describe();
    switch (c.change) {
    case Change::themeName:
        ASSERT_EQ(settings->change(c.after), "");
        break;
    case Change::portalSetting:
        changePortal(c.after);
        break;
    case Change::portalAnswers:
        portal->signal(SIGUSR1);
        break;
    }
    expectScheme(*c.expected);
    // Drawn anew, it still answers.
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SchemeWhileUp,
    testing::Values(LiveCase{"ThemeNameTurnsDark", Bus::none, "", "", themeName("Adwaita"), Change::themeName,
                             themeName("Adwaita-dark"), &light, &dark},
                    LiveCase{"ThemeNameTurnsHighContrast", Bus::none, "", "", themeName("Adwaita-dark"),
                             Change::themeName, themeName("HighContrast"), &dark, &highContrast},
                    LiveCase{"PortalTurnsDark", Bus::portal, "color-scheme 0\ncontrast 0\n", "twice",
                             themeName("Adwaita"), Change::portalSetting, "color-scheme 1\ncontrast 0\n", &light,
                             &dark},
                    LiveCase{"PortalTurnsHighContrast", Bus::portal, "color-scheme 1\ncontrast 0\n", "twice",
                             themeName("Adwaita"), Change::portalSetting, "color-scheme 1\ncontrast 1\n", &dark,
                             &inverse},
                    // The portal that answers late: the box is up as the
                    // theme name says, and switches when the answer comes.
                    LiveCase{"PortalAnswersLate", Bus::portal, "color-scheme 1\ncontrast 0\n", "held",
                             themeName("HighContrast"), Change::portalAnswers, "", &highContrast, &dark}),
    CaseName());

// ---- A portal or bus that never answers -------------------------------------

struct SilentCase {
    const char* name;
    Bus bus;
};

class SilentDesktop : public Theme, public testing::WithParamInterface<SilentCase> {};

// The box waits for the portal's answer a fraction of a second at most: it
// is up long before a call's usual timeout of 25 s, as the other sources say.
TEST_P(SilentDesktop, BoxIsUpInTimeAsTheOtherSourcesSay)
{
    ASSERT_NO_FATAL_FAILURE(startSettingsManager(themeName("Adwaita-dark")));
    ASSERT_NO_FATAL_FAILURE(startBus(GetParam().bus, "color-scheme 2\n", "silent"));
    start({ASK_QUESTION_EXECUTABLE}, boxEnvironment());
    if (portal != nullptr) {
        ASSERT_TRUE(waitFor(d, 10s, [&] { return portal->out().find("read color-scheme\n") != std::string::npos; }))
            << "the box did not ask the portal";
    }
    Seen seen;
    EXPECT_TRUE(waitForScheme(dark, 5s, seen)) << "not up in time in the dark scheme: " << seen.describe();
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(Portal, SilentDesktop,
                         testing::Values(SilentCase{"PortalNeverAnswers", Bus::portal},
                                         SilentCase{"SessionBusNeverAnswers", Bus::silent}),
                         CaseName());

// ---- The desktop's font ------------------------------------------------------

// Words of capitals, so that every line's ink starts on the same row above
// its baseline; many, so that they wrap on a narrow screen.
const std::string manyWords =
    "HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH HHH";

// The line height the box lays its text out with: how far apart the ink of
// its lines starts, right of the icon and above the buttons. 0 where fewer
// than two lines show, or where they are not evenly apart.
int lineHeight(Display* d, const QuestionButtons& buttons)
{
    const Rect where = geometryOnRoot(d, buttons.window);
    const Capture picture(d, where);
    int iconRight = 0;
    for (int y = 0; y < buttons.yes.y - where.y; ++y) {
        for (int x = 0; x < where.width / 4; ++x) {
            if (picture.at(x, y) == light.disc) {
                iconRight = std::max(iconRight, x);
            }
        }
    }
    std::vector<int> tops;
    bool inLine = false;
    for (int y = 0; y < buttons.yes.y - where.y - 2; ++y) {
        bool ink = false;
        for (int x = iconRight + 2; x < where.width - 2 && !ink; ++x) {
            ink = isInk(picture.at(x, y));
        }
        if (ink && !inLine) {
            tops.push_back(y);
        }
        inLine = ink;
    }
    if (tops.size() < 2) {
        return 0;
    }
    const int height = tops[1] - tops[0];
    for (std::size_t i = 2; i < tops.size(); ++i) {
        if (tops[i] - tops[i - 1] != height) {
            return 0;
        }
    }
    return height;
}

// As Xft lays out a font it opens by the name, on this connection.
int referenceLineHeight(Display* d, const std::string& name)
{
    XftFont* font = XftFontOpenName(d, DefaultScreen(d), name.c_str());
    if (font == nullptr) {
        return -1;
    }
    const int height = font->ascent + font->descent;
    XftFontClose(d, font);
    return height;
}

struct FontCase {
    const char* name;
    std::string xsettings;
    std::string reference;    // the same font as Xft names it
    std::string afterChange;  // the settings while the box is up; empty for none
};

class DesktopFont : public Theme, public testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override { startServer({"-screen", "0", "480x640x24"}); }
};

TEST_P(DesktopFont, LaysTheTextOutInTheDesktopsFont)
{
    const FontCase& c = GetParam();
    if (!c.xsettings.empty()) {
        ASSERT_NO_FATAL_FAILURE(startSettingsManager(c.xsettings));
    }
    const int expected = referenceLineHeight(d, c.reference);
    ASSERT_GT(expected, 0) << "Xft opens no " << c.reference;
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE, facts::caption, manyWords});
    if (!c.afterChange.empty()) {
        ASSERT_NE(lineHeight(d, box), expected) << "in the changed font already";
        ASSERT_EQ(settings->change(c.afterChange), "");
    }
    int seen = 0;
    EXPECT_TRUE(waitFor(
        d, 10s,
        [&] { return findQuestionButtons(d, findQuestion(d), box) && (seen = lineHeight(d, box)) == expected; }))
        << "lines " << seen << " px apart, where " << c.reference << " lays them " << expected << " px apart";
    closeBox();
}

const std::string at192 = "Xft/DPI 196608\n";

INSTANTIATE_TEST_SUITE_P(
    Descriptions, DesktopFont,
    testing::Values(
        FontCase{"NoneGiven", "", "sans-10", ""},
        FontCase{"FamilyAndSize", "Gtk/FontName \"Cantarell 11\"\n", "Cantarell-11", ""},
        FontCase{"FamilyWeightAndSize", "Gtk/FontName \"DejaVu Sans Bold 14\"\n", "DejaVu Sans:bold:size=14", ""},
        FontCase{"FamilySlantAndSize", "Gtk/FontName \"DejaVu Serif Italic 16\"\n", "DejaVu Serif:italic:size=16", ""},
        FontCase{"SizeInPixels", "Gtk/FontName \"Sans 10px\"\n", "Sans:pixelsize=10", ""},
        FontCase{"PointsAtTheBoxsDpi", "Gtk/FontName \"Sans 8\"\n" + at192, "Sans:size=8:dpi=192", ""},
        FontCase{"PixelsAtTheBoxsScale", "Gtk/FontName \"Sans 10px\"\n" + at192, "Sans:pixelsize=20", ""},
        FontCase{"ChangedWhileUp", "Gtk/FontName \"Sans 10\"\n", "DejaVu Sans:bold:size=14",
                 "Gtk/FontName \"DejaVu Sans Bold 14\"\n"}),
    CaseName());

// ---- The desktop's text rendering ---------------------------------------------

enum class Rendering {
    greyscale,   // antialiased in greys between the text's and the face's
    monochrome,  // the text's colour and the face's, nothing between
    subpixel,    // coloured fringes of subpixel rendering
};

const char* describe(Rendering r)
{
    switch (r) {
    case Rendering::greyscale:
        return "greyscale";
    case Rendering::monochrome:
        return "monochrome";
    case Rendering::subpixel:
        return "subpixel";
    }
    return "";
}

bool rendered(const Seen& seen, Rendering wanted)
{
    const bool allGrey = std::all_of(seen.textColours.begin(), seen.textColours.end(), [](const auto& c) {
        return std::get<0>(c) == std::get<1>(c) && std::get<1>(c) == std::get<2>(c);
    });
    switch (wanted) {
    case Rendering::monochrome:
        return seen.textColours.size() == 2;
    case Rendering::greyscale:
        return seen.textColours.size() > 2 && allGrey;
    case Rendering::subpixel:
        return !allGrey;
    }
    return false;
}

struct RenderingCase {
    const char* name;
    std::string xsettings;
    std::string resources;
    Rendering expected;
    std::string afterChange;  // the settings while the box is up; empty for none
};

class TextRendering : public Theme, public testing::WithParamInterface<RenderingCase> {};

TEST_P(TextRendering, RendersTheTextAsTheDesktopSays)
{
    const RenderingCase& c = GetParam();
    if (!c.resources.empty()) {
        setResources(d, c.resources);
    }
    if (!c.xsettings.empty()) {
        ASSERT_NO_FATAL_FAILURE(startSettingsManager(c.xsettings));
    }
    start({ASK_QUESTION_EXECUTABLE}, boxEnvironment());
    Seen seen;
    ASSERT_TRUE(waitForScheme(light, 10s, seen)) << "not up: " << seen.describe();
    if (!c.afterChange.empty()) {
        ASSERT_FALSE(rendered(seen, c.expected)) << "rendered " << describe(c.expected) << " already";
        ASSERT_EQ(settings->change(c.afterChange), "");
    }
    EXPECT_TRUE(waitFor(d, 10s, [&] { return rendered(seen = look(d, light), c.expected); }))
        << "not " << describe(c.expected) << ": " << seen.describe();
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TextRendering,
    testing::Values(RenderingCase{"NoneSays", "", "", Rendering::greyscale, ""},
                    RenderingCase{"XsettingsAntialiasOff", "Xft/Antialias 0\n", "", Rendering::monochrome, ""},
                    // Debian's fontconfig rules turn antialiasing on before
                    // Xft reads this: only on the matched font does it win.
                    RenderingCase{"ResourceAntialiasOff", "", "Xft.antialias:\tfalse\n", Rendering::monochrome, ""},
                    RenderingCase{"XsettingsBeforeResource", "Xft/Antialias 1\n", "Xft.antialias:\tfalse\n",
                                  Rendering::greyscale, ""},
                    RenderingCase{"XsettingsSubpixel", "Xft/RGBA \"rgb\"\n", "", Rendering::subpixel, ""},
                    RenderingCase{"ResourceSubpixel", "", "Xft.rgba:\trgb\n", Rendering::subpixel, ""},
                    RenderingCase{"XsettingsNoSubpixelBeforeResource", "Xft/RGBA \"none\"\n", "Xft.rgba:\trgb\n",
                                  Rendering::greyscale, ""},
                    RenderingCase{"AntialiasTurnedOffWhileUp", "Xft/Antialias 1\n", "", Rendering::monochrome,
                                  "Xft/Antialias 0\n"}),
    CaseName());

}  // namespace
