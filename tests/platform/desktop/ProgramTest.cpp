#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <set>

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

TEST_F(TessaroProgram, WithoutADisplayTheWindowExplainsScreenshots) {
    const ProgramResult r = tessaro("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 0) << r.output;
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
