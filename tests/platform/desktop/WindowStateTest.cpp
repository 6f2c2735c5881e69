#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "platform/desktop/ScreenshotPlace.h"
#include "platform/desktop/WindowGeometry.h"
#include "platform/desktop/WindowPlacer.h"
#include "platform/desktop/WindowState.h"

using platform::PixelPoint;
using platform::PixelRect;
using platform::PixelSize;
using platform::ScreenshotPlace;
using platform::WindowGeometry;
using platform::WindowPlacer;
using platform::WindowState;

namespace {

TEST(Letterbox, TheGameKeepsItsShapeOnAnyOutput) {
    const struct {
        PixelSize output;
        PixelRect expected;
    } cases[] = {
        {{1920, 1080}, {636, 0, 648, 1080}},  // a wide display: bars left and right
        {{1080, 1920}, {0, 60, 1080, 1800}},   // taller than 3:5: bars above and below
        {{600, 1000}, {0, 0, 600, 1000}},     // the window's own shape: no bars
        {{601, 1000}, {0, 0, 600, 1000}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.output.w << "x" << c.output.h);
        EXPECT_EQ(WindowGeometry::letterbox(c.output), c.expected);
    }
    const PixelSize full{1920, 1080};
    const engine::Size design{480, 800};
    EXPECT_EQ(WindowGeometry::windowToLetterboxedDesign({636, 0}, full, design), engine::Vec2(0, 800));
    EXPECT_EQ(WindowGeometry::windowToLetterboxedDesign({960, 540}, full, design), engine::Vec2(240, 400));
    EXPECT_EQ(WindowGeometry::windowToLetterboxedDesign({10, 540}, full, design), engine::Vec2(0, 400)) << "a bar is the edge";
}

TEST(WindowState, ReadsWhatItWritesAndRejectsAnythingElse) {
    const WindowState::Placement p{{70, 30, 420, 700}, true};
    EXPECT_EQ(WindowState::parse(WindowState::format(p)), p);
    for (const char* bad : {"", "70 30 420 700", "70 30 420 700 2", "70 30 10 700 0", "70 30 420 700 0 9", "a b c d e"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WindowState::parse(bad));
    }
}

TEST(WindowState, ASavedPlacementIsFittedToTheDisplayItReturnsTo) {
    const PixelRect display[] = {{0, 0, 1366, 768}};
    const struct {
        PixelRect saved, expected;
    } cases[] = {
        {{100, 20, 360, 600}, {100, 20, 360, 600}},    // fits: as it was
        {{100, 20, 600, 1000}, {100, 20, 420, 700}},   // from a bigger display: shrunk in place
        {{1000, 20, 600, 1000}, {473, 34, 420, 700}},  // ...and centred when it would stick out
        {{3000, 20, 360, 600}, {503, 84, 360, 600}},   // on a display that is gone: centred
        {{100, 20, 361, 600}, {100, 20, 360, 600}},    // always 3:5
        {{100, 160, 420, 700}, {473, 34, 420, 700}},   // crept down past the bottom: centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.saved.x << "," << c.saved.y << " " << c.saved.w << "x" << c.saved.h);
        EXPECT_EQ(WindowState::fit({c.saved, false}, display).rect, c.expected);
    }
    EXPECT_EQ(WindowState::fit({{-500, 9000, 360, 600}, true}, {}).rect, (PixelRect{-500, 9000, 360, 600}))
        << "with no display known the place is kept";
}

// Several monitors: the window returns to the one it was on, wherever that lies against the
// primary (left of or above it at negative places), and is sized to that monitor.
TEST(WindowState, AWindowReturnsToItsOwnMonitorInAnyLayout) {
    const PixelRect laptop{0, 0, 1366, 768}, bigLeft{-2560, -400, 2560, 1440}, above{0, -1080, 1920, 1080},
                    smallRight{1366, 200, 1024, 600}, gapRight{3000, 0, 1920, 1200};
    const struct {
        const char* layout;
        std::vector<PixelRect> displays;
        PixelRect saved, expected;
    } cases[] = {
        {"left, on it", {laptop, bigLeft}, {-1500, -300, 600, 1000}, {-1500, -300, 600, 1000}},
        {"left, on the laptop", {laptop, bigLeft}, {40, 30, 360, 600}, {40, 30, 360, 600}},
        {"left, mostly on it", {laptop, bigLeft}, {-300, 100, 600, 1000}, {-1580, -180, 600, 1000}},
        {"above, on it", {laptop, above}, {700, -1000, 540, 900}, {700, -1000, 540, 900}},
        {"above, too big for it", {laptop, above}, {700, -1000, 900, 1500}, {655, -1048, 609, 1015}},
        {"right and smaller", {laptop, smallRight}, {1500, 220, 420, 700}, {1500, 220, 321, 535}},
        {"unplugged: back to the primary", {laptop}, {-1500, -300, 600, 1000}, {473, 34, 420, 700}},
        {"in the gap between monitors", {laptop, gapRight}, {2000, 100, 360, 600}, {503, 84, 360, 600}},
        {"primary on the right", {bigLeft, laptop}, {5000, 5000, 360, 600}, {-1460, 20, 360, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const PixelRect fitted = WindowState::fit({c.saved, false}, c.displays).rect;
        EXPECT_EQ(fitted, c.expected);
        EXPECT_EQ(fitted.w * 5, fitted.h * 3);
    }
}

TEST(WindowPlacer, AMissedMoveIsAskedAgainForTheFrameTheWindowManagerAdded) {
    using Sides = WindowPlacer::FrameSides;
    const struct {
        const char* what;
        PixelPoint wanted, asked, landed;
        Sides then, now;
        PixelPoint expected;
    } cases[] = {
        // SDL knew no frame: its request placed the frame, the inside landed a title bar low.
        {"frame still unknown", {101, 50}, {101, 50}, {102, 70}, {}, {}, {100, 30}},
        // It learnt the frame meanwhile and takes it off the next request itself.
        {"frame learnt", {101, 50}, {101, 50}, {102, 70}, {}, {1, 20}, {101, 50}},
        {"at a negative place", {-1500, -300}, {-1500, -300}, {-1499, -280}, {}, {}, {-1501, -320}},
        {"the frame grew", {101, 50}, {101, 50}, {101, 55}, {1, 20}, {1, 25}, {101, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacer::nextRequest(c.asked, c.landed, c.wanted, c.then, c.now), c.expected);
    }
}

// A hand-edited window.txt: numbers up to the int limits and beyond are brought to what a
// screen can be before the fitting adds them up, and the window still opens in 3:5 on the display.
TEST(WindowState, NumbersBeyondAnyScreenAreBroughtToOneBeforeTheyAreAdded) {
    const PixelRect display{0, 0, 1366, 768};
    const PixelSize room{1366, 704};
    const PixelRect displays[] = {display};
    const struct {
        const char* text;
        PixelRect read;
    } cases[] = {
        {"2147483647 2147483647 2147483647 2147483647 0", {32767, 32767, 16384, 16384}},
        {"-2147483648 -2147483648 2147483647 2147483647 1", {-32767, -32767, 16384, 16384}},
        {"99999999999999 5 99999999999999 99999999999999 0", {32767, 5, 16384, 16384}},
        {"-1 -1 120 200 0", {-1, -1, 120, 200}},
        {"40 30 360 600 0", {40, 30, 360, 600}},  // within every rule: as written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placement = WindowState::parse(c.text);
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->rect, c.read);
        const PixelRect fitted = WindowState::fit(*placement, displays).rect;
        EXPECT_EQ(int64_t(fitted.w) * 5, int64_t(fitted.h) * 3);
        EXPECT_LE(fitted.h, room.h);
        EXPECT_TRUE(fitted.x >= 0 && fitted.y >= 0 && fitted.x + fitted.w <= display.w && fitted.y + fitted.h <= display.h);
    }
    EXPECT_FALSE(WindowState::parse("0 0 99999999999999999999 800 0")) << "past 64 bits is no number";
}

TEST(WindowState, SavesAndLoadsInTheDataFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(WindowState::load(dir.string()));
    const WindowState::Placement p{{5, 6, 300, 500}, false};
    ASSERT_TRUE(WindowState::save(dir.string(), p));
    EXPECT_EQ(WindowState::load(dir.string()), p);
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotPlace, ThePicturesFolderComesFromTheEnvironmentOrTheUserDirs) {
    const std::string dirs = "# user dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const struct {
        const char* env;
        std::string userDirs;
        std::string expected;
    } cases[] = {
        {"/srv/shots/", dirs, "/srv/shots"},
        {nullptr, dirs, "/home/ann/Bilder"},
        {"", dirs, "/home/ann/Bilder"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder means "none"
        {nullptr, "XDG_PICTURES_DIR=\"Pictures\"\n", ""},  // not a full path
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        EXPECT_EQ(ScreenshotPlace::picturesFolder(c.env, c.userDirs, "/home/ann"), c.expected);
    }
}

TEST(ScreenshotPlace, WithoutAPicturesFolderTheDataFolderTakesThemAndNamesNeverClash) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_PICTURES_DIR", (dir / "missing").c_str(), 1);
    const std::string folder = ScreenshotPlace::folder((dir / "data").string());
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(folder, (dir / "data").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    const std::string first = ScreenshotPlace::freeName(folder, "20260101-000000");
    EXPECT_EQ(first, (dir / "data" / "tessaro-20260101-000000.png").string());
    std::ofstream(first) << "x";
    EXPECT_EQ(ScreenshotPlace::freeName(folder, "20260101-000000"), (dir / "data" / "tessaro-20260101-000000-2.png").string());
    std::filesystem::remove_all(dir);
}

} // namespace
