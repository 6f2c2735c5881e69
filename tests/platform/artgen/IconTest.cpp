#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PackReader.h"
#include "tools/artgen/IconArt.h"

using namespace packreader;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("artgen-icons-" + std::to_string(::getpid()));
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

int brightness(uint32_t p) { return (channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3; }
bool brightRed(uint32_t p) { return alphaOf(p) == 255 && channel(p, 16) > 200 && channel(p, 8) < 90 && channel(p, 0) < 90; }

fs::path iconPath(const fs::path& dir, int size) {
    const std::string side = std::to_string(size);
    return dir / "hicolor" / (side + "x" + side) / "apps" / "tessaro.png";
}

} // namespace

TEST(Icon, EverySizeIsAJetOnADarkBadgeWithARedAccent) {
    TempDir dir;
    ASSERT_TRUE(artgen::writeIconTheme(dir.path.string(), "tessaro").empty());
    ASSERT_EQ(artgen::iconSizes(), (std::vector<int>{16, 32, 48, 64, 128, 256}));
    for (int size : artgen::iconSizes()) {
        SCOPED_TRACE(size);
        Picture icon(iconPath(dir.path, size).string());
        ASSERT_TRUE(icon.ok());
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        // Rounded corners let the desktop's background through.
        EXPECT_EQ(alphaOf(icon.at(0, 0)), 0);
        EXPECT_EQ(alphaOf(icon.at(size - 1, size - 1)), 0);
        // Dark sky beside the nose, a light airframe on the centre line.
        const uint32_t sky = icon.at(size * 15 / 100, size * 20 / 100);
        EXPECT_EQ(alphaOf(sky), 255);
        EXPECT_LT(brightness(sky), 90);
        EXPECT_GT(channel(sky, 0), channel(sky, 16));
        for (int percent : {20, 50, 62}) {
            const uint32_t body = icon.at(size / 2 - (size >= 64 ? size / 32 : 0), size * percent / 100);
            EXPECT_GT(brightness(body), 120) << "at " << percent << "% of the height";
        }
        // The wing is far wider than the fuselage: light pixels out at the wing's middle.
        EXPECT_GT(brightness(icon.at(size * 30 / 100, size * 62 / 100)), 120);
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) red += brightRed(icon.at(x, y));
        EXPECT_GT(red, size * size / 100) << "the red accent is missing";
    }
    std::ifstream svg(dir.path / "hicolor" / "scalable" / "apps" / "tessaro.svg");
    std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
}

TEST(Icon, ReportsTheFilesItCannotWrite) {
    TempDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "hicolor") << "a file where the theme folder belongs";
    const std::vector<std::string> failed = artgen::writeIconTheme(dir.path.string(), "tessaro");
    EXPECT_EQ(failed.size(), artgen::iconSizes().size() + 1);
}

// The web app's icons: the plain ones are the badge; the maskable ones fill the square (cairo
// writes them without an alpha channel: no corner a mask could show through) and keep the jet
// inside the central circle every mask leaves (radius 40% of the side): outside it there is
// only the dark sky.
TEST(Icon, WebIconsComePlainAndMaskableWithTheJetInTheSafeZone) {
    TempDir dir;
    ASSERT_TRUE(artgen::writeWebIcons(dir.path.string()).empty());
    for (int size : {192, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        Picture plain((dir.path / ("icon-" + side + ".png")).string());
        ASSERT_TRUE(plain.ok());
        ASSERT_EQ(plain.width(), size);
        EXPECT_EQ(alphaOf(plain.at(0, 0)), 0);
        cairo_surface_t* maskable = cairo_image_surface_create_from_png((dir.path / ("icon-maskable-" + side + ".png")).c_str());
        ASSERT_EQ(cairo_surface_status(maskable), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(maskable), CAIRO_FORMAT_RGB24);
        EXPECT_EQ(cairo_image_surface_get_width(maskable), size);
        EXPECT_EQ(cairo_image_surface_get_height(maskable), size);
        const unsigned char* data = cairo_image_surface_get_data(maskable);
        const int stride = cairo_image_surface_get_stride(maskable);
        int light = 0, strays = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint32_t p = 0;
                std::memcpy(&p, data + y * stride + x * 4, 4);
                const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
                const bool inside = dx * dx + dy * dy <= 0.16 * size * size;
                strays += !inside && brightness(p) >= 90;
                light += inside && brightness(p) > 120;
            }
        cairo_surface_destroy(maskable);
        EXPECT_EQ(strays, 0) << "the jet reaches out of the safe zone";
        EXPECT_GT(light, size * size / 20) << "no jet inside the safe zone";
    }
}

TEST(Icon, WebIconsReportTheFilesTheyCannotWrite) {
    TempDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "icons") << "a file where the folder belongs";
    EXPECT_EQ(artgen::writeWebIcons((dir.path / "icons").string()).size(), 4u);
}
