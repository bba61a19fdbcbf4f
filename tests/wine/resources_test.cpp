// The Windows program's resources as its PE file holds them: version, manifest and icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "pe_resources.h"

namespace {

constexpr uint32_t unicodeCodePage = 1200;

std::vector<uint32_t> projectVersion()
{
    unsigned major = 0, minor = 0, patch = 0;
    EXPECT_EQ(std::sscanf(VANTRELLE_VERSION, "%u.%u.%u", &major, &minor, &patch), 3) << VANTRELLE_VERSION;
    return {major, minor, patch, 0};
}

class WindowsResources : public testing::Test {
protected:
    // The resource, or a failure that names what is missing.
    const Bytes& resource(uint32_t type, const ResourceId& name, const char* what)
    {
        const Bytes* found = resources.find(numbered(type), name);
        if (found == nullptr) {
            ADD_FAILURE() << "no " << what << " in " << VANTRELLE_WINDOWS_EXECUTABLE;
            return none;
        }
        return *found;
    }

    const PeResources resources{VANTRELLE_WINDOWS_EXECUTABLE};
    const Bytes none;
};

// Product, description and versions, in the one language and code page that
// the translation entry names, which is where Windows looks for them.
TEST_F(WindowsResources, VersionNamesTheProductAndTheProjectsVersion)
{
    const Bytes& bytes = resource(versionType, numbered(1), "version resource");
    ASSERT_FALSE(bytes.empty());
    const VersionInfo info = readVersionInfo(bytes);
    ASSERT_EQ(info.translations.size(), 2u);
    EXPECT_EQ(info.translations[1], unicodeCodePage);
    char block[16];
    std::snprintf(block, sizeof block, "%04X%04X", info.translations[0], info.translations[1]);
    const std::string prefix = std::string("StringFileInfo/") + block + "/";
    const auto text = [&](const std::string& key) {
        const auto found = info.strings.find(prefix + key);
        return found == info.strings.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(text("ProductName"), "Vantrelle");
    EXPECT_EQ(text("FileVersion"), VANTRELLE_VERSION);
    EXPECT_EQ(text("ProductVersion"), VANTRELLE_VERSION);
    EXPECT_EQ(text("OriginalFilename"), "vantrelle.exe");
    EXPECT_NE(text("FileDescription"), "(none)");
    EXPECT_NE(text("FileDescription"), "");
    EXPECT_EQ(info.fileVersion, projectVersion());
    EXPECT_EQ(info.productVersion, projectVersion());
}

// The process's own manifest, the one with the id 1: drawn sharp in each
// monitor's own pixels, and the message box in the system's visual style.
TEST_F(WindowsResources, ManifestAsksForPerMonitorScalingAndVisualStyles)
{
    const Bytes& bytes = resource(manifestType, numbered(1), "manifest");
    const std::string manifest(bytes.begin(), bytes.end());
    EXPECT_TRUE(std::regex_search(manifest, std::regex(R"(<dpiAwareness\b[^>]*>\s*PerMonitorV2\s*[,<])"))) << manifest;
    EXPECT_TRUE(std::regex_search(
        manifest, std::regex(R"(<dependency>\s*<dependentAssembly>\s*<assemblyIdentity\b[^>]*)"
                             R"(\bname="Microsoft\.Windows\.Common-Controls"[^>]*\bversion="6\.0\.0\.0")")))
        << manifest;
}

uint32_t bigEndian32(const ByteReader& in, size_t at)
{
    const Bytes b = in.slice(at, 4);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// The width an icon's picture has: a PNG's from its header, a bitmap's from
// its info header.
uint32_t pictureWidth(const Bytes& picture)
{
    const ByteReader in(picture);
    constexpr uint32_t pngStart = 0x474e5089;  // "\x89PNG", read little-endian
    return in.u32(0) == pngStart ? bigEndian32(in, 16) : in.u32(4);
}

// The group that freeglut loads by name for its windows' class, which
// Explorer shows too: a picture of each size, each there and as wide as the
// group says.
TEST_F(WindowsResources, IconGroupGlutIconHoldsFourSizes)
{
    const Bytes& group = resource(iconGroupType, named("GLUT_ICON"), "icon group GLUT_ICON");
    ASSERT_FALSE(group.empty());
    const ByteReader in(group);
    ASSERT_EQ(in.u16(2), 1u) << "not a group of icons";
    std::vector<uint32_t> sizes;
    for (size_t i = 0; i < in.u16(4); ++i) {
        const size_t entry = 6 + 14 * i;
        const uint32_t width = in.u16(entry) & 0xff;
        const uint32_t size = width == 0 ? 256 : width;  // one byte, with 0 for 256
        sizes.push_back(size);
        const Bytes& picture = resource(iconType, numbered(in.u16(entry + 12)), "picture of the icon");
        if (!picture.empty()) {
            EXPECT_EQ(pictureWidth(picture), size);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<uint32_t>{16, 32, 48, 256}));
}

}  // namespace
