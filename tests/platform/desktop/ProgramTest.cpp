#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Geometry.h"
#include "platform/RunProgram.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

Picture readPng(const fs::path& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return p;
    p.w = rgba->w, p.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        p.rgba.insert(p.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

size_t colourCount(const Picture& p) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < p.rgba.size() && colours.size() < 100; i += 4 * 7)
        colours.insert(uint32_t(p.rgba[i]) << 16 | uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    return colours.size();
}

bool haveTool(const char* name) { return runProgram(std::string("command -v ") + name + " >/dev/null").exitCode == 0; }

class TessaroProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        dir = fs::temp_directory_path() / ("tessaro-desktop-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A fresh store for every run, so one run's first-launch writes cannot change the next.
    ProgramResult tessaro(const std::string& args, const std::string& env = "") {
        const fs::path data = dir / ("data" + std::to_string(++runs));
        return runProgram(env + " " + shellQuote(TESSARO_EXE) + " --data-dir " + shellQuote(data.string()) + " " + args);
    }

    fs::path dir;
    int runs = 0;
};

} // namespace

TEST_F(TessaroProgram, ScreenshotIsWrittenWithoutADisplayAndRepeats) {
    const std::string args = " --after 0.5 --seed 3 --lang en";
    const fs::path first = dir / "first.png", second = dir / "second.png";
    const ProgramResult a = tessaro("--screenshot " + shellQuote(first.string()) + args, "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    EXPECT_NE(a.output.find("wrote"), std::string::npos) << a.output;
    const ProgramResult b = tessaro("--screenshot " + shellQuote(second.string()) + args, "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(b.exitCode, 0) << b.output;

    const Picture pa = readPng(first), pb = readPng(second);
    EXPECT_EQ(pa.w, 480);
    EXPECT_EQ(pa.h, 800);
    EXPECT_GT(colourCount(pa), 2u) << "the picture shows nothing";
    EXPECT_TRUE(pa.rgba == pb.rgba) << "same options and seed gave different pictures";
}

TEST_F(TessaroProgram, ScreenshotToAnUnwritablePlaceFails) {
    const ProgramResult r = tessaro("--screenshot /nonexistent-dir/out.png --after 0");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
}

TEST_F(TessaroProgram, WithoutADisplayTheWindowExplainsScreenshotsAndFails) {
    const ProgramResult r = tessaro("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--screenshot out.png"), std::string::npos) << r.output;
}

TEST_F(TessaroProgram, WindowTakesClicksAndClosesCleanlyUnderXvfb) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const fs::path log = dir / "log.txt", script = dir / "drive.sh", pictures = dir / "pictures";
    fs::create_directories(pictures);
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        // The frame cap ends the run even if the key never arrives, so the test cannot hang.
        // Under LeakSanitizer the X11 and D-Bus libraries SDL loads report allocations of their
        // own; leaks of ours show in the other runs.
        std::fprintf(f,
                     "cd %s\n"
                     "export XDG_PICTURES_DIR=%s\n"
                     "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" %s --data-dir %s --keep-running --trace-input --frames 3600 >%s 2>&1 &\n"
                     "pid=$!\n"
                     "win=$(xdotool search --sync --onlyvisible --name '^Tessaro$' | head -n 1)\n"
                     // A loaded machine may map the window before SDL takes pointer input:
                     // drag again until the game reports the whole touch.
                     "for i in $(seq 1 40); do\n"
                     "  xdotool mousemove --window \"$win\" 100 100 mousedown 1 mousemove --window \"$win\" 140 180 mouseup 1\n"
                     "  sleep 0.25; grep -q 'touch ended 0' %s && break\n"
                     "done\n"
                     "xdotool windowfocus \"$win\"; xdotool key F12 ctrl+q\n"
                     "wait $pid; echo \"exit=$?\" >>%s\n",
                     shellQuote(dir.string()).c_str(), shellQuote(pictures.string()).c_str(), shellQuote(TESSARO_EXE).c_str(), shellQuote((dir / "data").string()).c_str(),
                     shellQuote(log.string()).c_str(), shellQuote(log.string()).c_str(), shellQuote(log.string()).c_str());
        std::fclose(f);
    }
    const ProgramResult r =
        runProgram("timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh " + shellQuote(script.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const ProgramResult shown = runProgram("cat " + shellQuote(log.string()));
    EXPECT_NE(shown.output.find("touch began 0"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("touch ended 0"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("quit"), std::string::npos) << shown.output;
    // F12 saved what the window showed, at the window's size, in the pictures folder and not
    // in the folder the game was started from.
    const std::string savedAs = "saved " + (pictures / "tessaro-").string();
    const size_t saved = shown.output.find(savedAs);
    ASSERT_NE(saved, std::string::npos) << shown.output;
    const std::string name = shown.output.substr(saved + 6, shown.output.find('\n', saved) - saved - 6);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path() << " was written where the game started";
    const Picture picture = readPng(name);
    EXPECT_GT(picture.w, 0) << name;
    EXPECT_EQ(picture.w * 5, picture.h * 3);
    EXPECT_NE(shown.output.find("exit=0"), std::string::npos) << shown.output;
}

namespace {

double meanBrightness(const Picture& p) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 5, ++n) sum += (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3.0;
    return n ? sum / double(n) : 0;
}

// Every "saved FILE" line of a run, in order.
std::vector<std::string> savedPictures(const std::string& log) {
    std::vector<std::string> names;
    for (size_t at = log.find("saved "); at != std::string::npos; at = log.find("saved ", at + 1))
        names.push_back(log.substr(at + 6, log.find('\n', at) - at - 6));
    return names;
}

// Drives the game in a virtual X display with `keys` (shell lines using $win and $pid) and
// returns what it printed, with "exit=N" at the end. The frame cap ends a run whose keys never
// arrive, so it cannot hang.
ProgramResult driveUnderXvfb(const fs::path& dir, const std::string& args, const std::string& keys,
                             bool windowManager = false) {
    const fs::path log = dir / "log.txt", script = dir / "drive.sh";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return {};
    std::fprintf(f,
                 "cd %s\nexport XDG_PICTURES_DIR=%s\n%s"
                 "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" %s --data-dir %s --keep-running "
                 "--trace-input --frames 5400 %s >%s 2>&1 &\n"
                 "pid=$!\n"
                 "win=$(xdotool search --sync --onlyvisible --name '^Tessaro$' | head -n 1)\n"
                 "xdotool windowfocus \"$win\"\n%s\n"
                 "xdotool key ctrl+q\nwait $pid; echo \"exit=$?\" >>%s\n",
                 shellQuote(dir.string()).c_str(), shellQuote(dir.string()).c_str(),
                 windowManager ? "openbox >/dev/null 2>&1 &\nsleep 1\n" : "", shellQuote(TESSARO_EXE).c_str(),
                 shellQuote((dir / "data").string()).c_str(), args.c_str(), shellQuote(log.string()).c_str(), keys.c_str(),
                 shellQuote(log.string()).c_str());
    std::fclose(f);
    const ProgramResult run = runProgram("timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh " + shellQuote(script.string()));
    ProgramResult shown = runProgram("cat " + shellQuote(log.string()));
    shown.output = run.output + shown.output;
    shown.exitCode = run.exitCode;
    return shown;
}

// "flight starts at X Y" / "flight ends at X Y".
engine::Vec2 flightPoint(const std::string& log, const char* which) {
    const std::string head = std::string("flight ") + which + " at ";
    const size_t at = log.find(head);
    if (at == std::string::npos) return {-1, -1};
    float x = -1, y = -1;
    std::sscanf(log.c_str() + at + head.size(), "%f %f", &x, &y);
    return {x, y};
}

} // namespace

TEST_F(TessaroProgram, KeysFlyThePlaneAndF11TogglesFullScreenUnderXvfb) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    // The window opens where it was left last time.
    fs::create_directories(dir / "data");
    { std::ofstream(dir / "data" / "window.txt") << "40 30 360 600 0\n"; }
    const ProgramResult r = driveUnderXvfb(dir, "--level 1 --plane 0 --seed 1",
                                           "xdotool getwindowgeometry \"$win\"\n"
                                           // past the plane's entry flight, however slow the machine
                                           "i=0; until grep -q '^in flight' log.txt || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                                           "xdotool keydown Right; sleep 0.5; xdotool keyup Right; sleep 0.3\n"
                                           "xdotool key F11; sleep 0.3; xdotool key F11; sleep 0.3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Position: 40,30"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Geometry: 360x600"), std::string::npos) << r.output;
    const engine::Vec2 from = flightPoint(r.output, "starts"), to = flightPoint(r.output, "ends");
    ASSERT_GE(from.x, 0) << r.output;
    EXPECT_GT(to.x, from.x + 40) << r.output;
    EXPECT_NEAR(to.y, from.y, 1.0f) << "Right flew the plane off its line\n" << r.output;
    const size_t on = r.output.find("full screen on"), off = r.output.find("full screen off");
    ASSERT_NE(on, std::string::npos) << r.output;
    EXPECT_NE(off, std::string::npos) << r.output;
    EXPECT_LT(on, off);
    EXPECT_NE(r.output.find("exit=0"), std::string::npos) << r.output;
    // Left windowed, at a 3:5 size.
    std::ifstream saved(dir / "data" / "window.txt");
    int x = 0, y = 0, w = 0, h = 0, full = -1;
    ASSERT_TRUE(saved >> x >> y >> w >> h >> full);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(w * 5, h * 3);
}

TEST_F(TessaroProgram, EscapeClosesTheSignInThenAsksAndTheNextEscapeCarriesOnUnderXvfb) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    // A first start: the day's sign-in is up over the menu.
    const ProgramResult r = driveUnderXvfb(dir, "--screen menu --lang en",
                                           "sleep 1.5\n"
                                           "xdotool key Escape; sleep 0.4; xdotool key F12; sleep 0.4\n"
                                           "xdotool key Escape; sleep 0.4; xdotool key F12; sleep 0.4\n"
                                           "xdotool key Escape; sleep 0.4\n"
                                           "xdotool key Escape Return; sleep 0.4\n"
                                           "kill -0 $pid && echo 'still running'\n"
                                           "xdotool key F12; sleep 0.4");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("still running"), std::string::npos) << "an Escape or Enter ended the game\n" << r.output;
    EXPECT_NE(r.output.find("quit (ctrl+q)"), std::string::npos) << r.output;
    const std::vector<std::string> shots = savedPictures(r.output);
    ASSERT_EQ(shots.size(), 3u) << r.output;
    const double menu = meanBrightness(readPng(shots[0])), asking = meanBrightness(readPng(shots[1])),
                 after = meanBrightness(readPng(shots[2]));
    ASSERT_GT(menu, 0);
    EXPECT_LT(asking, 0.6 * menu) << "no dimmed question over the menu";
    EXPECT_GT(after, 0.8 * menu) << "the question stayed after Escape, or after Escape and Enter";
}

TEST_F(TessaroProgram, FullScreenFillsTheDisplayAndComesBackToTheWindowUnderAWindowManager) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    if (!haveTool("openbox")) GTEST_SKIP() << "openbox is not installed (full screen needs a window manager)";
    const ProgramResult r = driveUnderXvfb(dir, "--screen menu --lang en",
                                           "sleep 1\nxdotool getwindowgeometry \"$win\"\n"
                                           "xdotool key F11; sleep 1; xdotool getwindowgeometry \"$win\"\n"
                                           "xdotool key F12; sleep 0.5\n"
                                           "xdotool key alt+Return; sleep 1; xdotool getwindowgeometry \"$win\"",
                                           true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> sizes;
    for (size_t at = r.output.find("Geometry: "); at != std::string::npos; at = r.output.find("Geometry: ", at + 1))
        sizes.push_back(r.output.substr(at + 10, r.output.find('\n', at) - at - 10));
    ASSERT_EQ(sizes.size(), 3u) << r.output;
    EXPECT_EQ(sizes[1], "1024x768") << r.output;
    EXPECT_EQ(sizes[2], sizes[0]) << "Alt+Enter did not bring the window back as it was\n" << r.output;
    // The picture is the letterboxed game: 3:5 at the display's full height.
    const std::vector<std::string> shots = savedPictures(r.output);
    ASSERT_EQ(shots.size(), 1u) << r.output;
    const Picture full = readPng(shots[0]);
    EXPECT_EQ(full.h, 768);
    EXPECT_NEAR(full.w, 768 * 3 / 5.0, 1.0);
}

// Five starts and closes on one data folder under a window manager that gives the window a
// title bar: each opens where the last one closed, and the place written back does not move.
TEST_F(TessaroProgram, TheWindowOpensWhereItClosedRunAfterRunUnderAWindowManager) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    if (!haveTool("openbox")) GTEST_SKIP() << "openbox is not installed (the frame comes from a window manager)";
    const fs::path data = dir / "data", script = dir / "runs.sh";
    fs::create_directories(data);
    { std::ofstream(data / "window.txt") << "100 30 360 600 0\n"; }
    {
        std::ofstream out(script);
        out << "openbox >/dev/null 2>&1 &\nwm=$!\nsleep 1\n"
            << "for run in 1 2 3 4 5; do\n"
            << "  ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " << shellQuote(TESSARO_EXE)
            << " --data-dir " << shellQuote(data.string()) << " --keep-running --screen menu --lang en --frames 5400 >/dev/null 2>&1 &\n"
            << "  pid=$!\n"
            << "  win=$(xdotool search --sync --onlyvisible --name '^Tessaro$' | head -n 1)\n"
            << "  sleep 0.5; xdotool windowfocus \"$win\"; xdotool key ctrl+q; wait $pid\n"
            << "  echo \"closed at $(cat " << shellQuote((data / "window.txt").string()) << ")\"\n"
            << "done\nkill $wm\n";
    }
    const ProgramResult r = runProgram("timeout 150 xvfb-run -a -s '-screen 0 1366x768x24' sh " + shellQuote(script.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> places;
    for (size_t at = r.output.find("closed at "); at != std::string::npos; at = r.output.find("closed at ", at + 1))
        places.push_back(r.output.substr(at + 10, r.output.find('\n', at) - at - 10));
    ASSERT_EQ(places.size(), 5u) << r.output;
    for (const std::string& place : places) EXPECT_EQ(place, "100 30 360 600 0") << r.output;
}

// A battle scrolling in a window scaled to 0.875 (420 x 700 on a 768-pixel-high screen), where
// the map's scroll put its tiles' join on a pixel centre every sixth frame and the tiles had
// drifted apart by frame 507: every drawn frame is read back and no row across it is a dark line.
TEST_F(TessaroProgram, AScaledWindowShowsNoSeamInSixHundredFramesOfAScrollingBattleUnderXvfb) {
    if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const ProgramResult r = driveUnderXvfb(dir, "--level 1 --plane 0 --seed 1 --check-seams",
                                           "i=0; until [ $(grep -c '^in flight' log.txt) -gt 0 ] || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                                           "i=0; until grep -q 'seam watch: 600 frames' log.txt || [ $i -ge 900 ]; do sleep 0.1; i=$((i+1)); done");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    long frames = 0, seams = -1;
    const size_t at = r.output.find("seams: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    ASSERT_EQ(std::sscanf(r.output.c_str() + at, "seams: %ld frames checked, %ld with a dark line", &frames, &seams), 2);
    EXPECT_GE(frames, 600) << r.output;
    EXPECT_EQ(seams, 0) << r.output.substr(0, 4000);
}
