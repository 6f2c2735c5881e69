#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop/KeyBindings.h"

using platform::InputAction;
using platform::KeyBindings;

namespace {

using Actions = std::vector<InputAction>;

TEST(KeyBindings, DefaultsCoverTheKeysAndButtonsThePlayerIsTold) {
    const KeyBindings b;
    const struct {
        int key;
        int modifiers;
        Actions expected;
    } keys[] = {
        {SDLK_UP, 0, {InputAction::Up}},
        {SDLK_w, 0, {InputAction::Up}},
        {SDLK_a, 0, {InputAction::Left}},
        {SDLK_SPACE, 0, {InputAction::Bomb}},
        {SDLK_LSHIFT, 0, {InputAction::Item}},
        {SDLK_x, 0, {InputAction::Item}},
        {SDLK_p, 0, {InputAction::Pause}},
        {SDLK_ESCAPE, 0, {InputAction::Back}},
        {SDLK_BACKSPACE, 0, {InputAction::Back}},
        {SDLK_TAB, 0, {InputAction::Next}},
        {SDLK_TAB, KMOD_LSHIFT, {InputAction::Previous}},  // the modified binding wins
        {SDLK_RETURN, 0, {InputAction::Press}},
        {SDLK_RETURN, KMOD_RALT, {InputAction::FullScreen}},
        {SDLK_F11, 0, {InputAction::FullScreen}},
        {SDLK_F12, 0, {InputAction::Screenshot}},
        {SDLK_q, 0, {}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        EXPECT_EQ(b.actionsForKey(k.key, k.modifiers), k.expected);
    }
    const struct {
        int button;
        Actions expected;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, {InputAction::Bomb, InputAction::Press}},
        {SDL_CONTROLLER_BUTTON_B, {InputAction::Back}},
        {SDL_CONTROLLER_BUTTON_Y, {InputAction::Item}},
        {SDL_CONTROLLER_BUTTON_START, {InputAction::Pause}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {InputAction::Left}},
        {SDL_CONTROLLER_BUTTON_X, {}},
    };
    for (const auto& p : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(SDL_GameControllerButton(p.button)));
        EXPECT_EQ(b.actionsForPadButton(p.button), p.expected);
    }
}

TEST(KeyBindings, AFileLineReplacesOnlyTheActionItNames) {
    std::vector<std::string> problems;
    const KeyBindings b = KeyBindings::parse("# mine\n\n  bomb = B, pad x \nitem =\n", "bindings.txt", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(b.actionsForKey(SDLK_b, 0), Actions{InputAction::Bomb});
    EXPECT_EQ(b.actionsForKey(SDLK_SPACE, 0), Actions{}) << "the old bomb key stays bound";
    EXPECT_EQ(b.actionsForPadButton(SDL_CONTROLLER_BUTTON_X), Actions{InputAction::Bomb});
    EXPECT_EQ(b.actionsForPadButton(SDL_CONTROLLER_BUTTON_A), Actions{InputAction::Press});
    EXPECT_EQ(b.actionsForKey(SDLK_LSHIFT, 0), Actions{}) << "'item =' unbinds";
    EXPECT_EQ(b.actionsForKey(SDLK_UP, 0), Actions{InputAction::Up}) << "unnamed actions keep their defaults";
}

TEST(KeyBindings, BadLinesAreNamedAndFallBackToTheDefault) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"bomb = Space, Blorp", "line 2: unknown key 'Blorp' for 'bomb'; 'bomb' keeps its default (Space, pad a)"},
        {"bomb = pad trigger", "line 2: unknown gamepad button 'trigger' for 'bomb'"},
        {"bomb = Alt+", "line 2: unknown key 'Alt+' for 'bomb'"},
        {"bomb Space", "line 2: expected 'action = inputs', not 'bomb Space'"},
        {"nuke = N", "line 2: unknown action 'nuke' (ignored)"},
        {"bomb = \xff", "line 2: the key name '\\xFF' is not UTF-8 text for 'bomb'; 'bomb' keeps its default"},
        {"bomb = Space, Left \xc3\x28", "line 2: the key name 'Left \\xC3(' is not UTF-8 text for 'bomb'"},
        {"bomb = pad \xe2\x82", "line 2: the key name 'pad \\xE2\\x82' is not UTF-8 text"},
        {"n\xffke = N", "line 2: unknown action 'n\\xFFke' (ignored)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> problems;
        const KeyBindings b = KeyBindings::parse(std::string("pause = F5\n") + c.line + "\n", "my.txt", problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind("my.txt ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        EXPECT_EQ(b.actionsForKey(SDLK_SPACE, 0), Actions{InputAction::Bomb}) << "bomb keeps its default";
        EXPECT_EQ(b.actionsForKey(SDLK_F5, 0), Actions{InputAction::Pause}) << "the good line still counts";
    }
}

// Lines that read but hardly mean what the player wanted: each is named, and the rest holds.
TEST(KeyBindings, DoubtfulLinesAreWarnedAboutNamingTheLine) {
    const struct {
        const char* text;
        const char* says;
        int key;
        Actions expected;
    } cases[] = {
        {"pause = P\nitem = Space\n", "b.txt line 2: Space is bound to both 'bomb' and 'item'; both keep it", SDLK_SPACE,
         {InputAction::Bomb, InputAction::Item}},
        {"press = P\n", "b.txt line 1: P is bound to both 'pause' and 'press'", SDLK_p,
         {InputAction::Pause, InputAction::Press}},
        {"bomb = B, Space, B\n", "b.txt line 1: 'bomb' names B twice; once is enough", SDLK_b, {InputAction::Bomb}},
        {"\nback =\n", "b.txt line 2: 'back' needs a key", SDLK_ESCAPE, {InputAction::Back}},
        {"back = pad b\n", "'back' keeps its default (Escape, Backspace, AC Back, pad b)", SDLK_BACKSPACE,
         {InputAction::Back}},
        {"bomb = Left \x1b[2J\n", "unknown key 'Left \\x1B[2J' for 'bomb'", SDLK_SPACE, {InputAction::Bomb}},
        {"\x1b]0;x\x07 = K\n", "unknown action '\\x1B]0;x\\x07' (ignored)", SDLK_k, {}},
        {"bomb \x7f\n", "expected 'action = inputs', not 'bomb \\x7F'", SDLK_SPACE, {InputAction::Bomb}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const KeyBindings b = KeyBindings::parse(c.text, "b.txt", problems);
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.back());
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        EXPECT_EQ(b.actionsForKey(c.key, 0), c.expected);
    }
}

TEST(KeyBindings, OnlyActionsOfOnePlaceConflict) {
    KeyBindings b;
    EXPECT_TRUE(b.conflicts().empty()) << "pad a bombs in flight and presses in menus";
    KeyBindings::Input f;
    std::string why;
    ASSERT_TRUE(KeyBindings::parseInput("F", f, why));
    b.setInputs(InputAction::Bomb, {f});
    b.setInputs(InputAction::Next, {f});
    EXPECT_TRUE(b.conflicts().empty()) << "bomb flies, next walks menus";
    b.setInputs(InputAction::Screenshot, {f});
    const auto found = b.conflicts();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, InputAction::Bomb);
    EXPECT_EQ(found[0].second, InputAction::Screenshot);
    EXPECT_EQ(found[1].first, InputAction::Next);
    EXPECT_EQ(found[1].input, f);
}

TEST(KeyBindings, EveryInputNameReadsBack) {
    const KeyBindings defaults;
    for (const platform::ControlLine& line : platform::ControlTable::lines())
        for (const KeyBindings::Input& input : defaults.inputs(line.action)) {
            const std::string name = KeyBindings::nameOf(input);
            SCOPED_TRACE(name);
            KeyBindings::Input back;
            std::string why;
            ASSERT_TRUE(KeyBindings::parseInput(name, back, why)) << why;
            EXPECT_EQ(back, input);
        }
}

// The page writes the player's file: a write that fails keeps what was there.
TEST(KeyBindings, SavingReplacesTheFileWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessaro-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    KeyBindings b;
    KeyBindings::Input k;
    std::string why;
    ASSERT_TRUE(KeyBindings::parseInput("K", k, why));
    b.setInputs(InputAction::Bomb, {k});
    ASSERT_TRUE(b.save(dir.string(), why)) << why;
    std::vector<std::string> problems;
    EXPECT_EQ(KeyBindings::load(dir.string(), problems).actionsForKey(SDLK_k, 0), Actions{InputAction::Bomb});
    EXPECT_TRUE(problems.empty());

    const fs::path file = dir / platform::ControlTable::kFileName;
    fs::remove(file);
    fs::create_directories(file / "mine");  // rename cannot replace a folder
    EXPECT_FALSE(b.save(dir.string(), why));
    EXPECT_NE(why.find("the old one is kept"), std::string::npos) << why;
    EXPECT_TRUE(fs::exists(file / "mine"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
    fs::remove_all(dir);
}

TEST(KeyBindings, TheDefaultTextReadsBackAsTheDefaults) {
    std::vector<std::string> problems;
    const KeyBindings read = KeyBindings::parse(KeyBindings::defaultText(), "defaults", problems);
    EXPECT_TRUE(problems.empty());
    const KeyBindings defaults;
    for (const platform::ControlLine& line : platform::ControlTable::lines()) {
        SCOPED_TRACE(line.name);
        EXPECT_EQ(read.inputs(line.action), defaults.inputs(line.action));
        const size_t words = size_t(std::count(line.defaults, line.defaults + std::strlen(line.defaults), ',')) + 1;
        EXPECT_EQ(defaults.inputs(line.action).size(), words) << "a default that does not parse";
    }
}

TEST(KeyBindings, AMissingFileIsWrittenWithTheDefaultsAndAPresentOneIsRead) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tessaro-bindings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> problems;
    KeyBindings::load((dir / "data").string(), problems);
    const std::filesystem::path file = dir / "data" / platform::ControlTable::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file) << "bomb = K\nup = Nope\n";
    const KeyBindings b = KeyBindings::load((dir / "data").string(), problems);
    EXPECT_EQ(b.actionsForKey(SDLK_k, 0), Actions{InputAction::Bomb});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("bindings.txt line 2: unknown key 'Nope' for 'up'"), std::string::npos) << problems[0];
    std::filesystem::remove_all(dir);
}

// A bindings.txt the game cannot read is the player's all the same: the game plays with the
// defaults, says so naming the file, and leaves it exactly as it was.
TEST(KeyBindings, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessaro-unreadable-" + std::to_string(::getpid()));
    const fs::path file = dir / platform::ControlTable::kFileName;
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* says;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a folder, not a file"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"too large", [](const fs::path& p) { std::ofstream(p) << std::string(2 << 20, '#'); }, "too large"},
        {"one byte over the cap", [](const fs::path& p) { std::ofstream(p) << std::string(KeyBindings::kMaxFileBytes + 1, '#'); },
         "too large"},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }, "no such file"},
        {"without read rights",
         [](const fs::path& p) {
             std::ofstream(p) << "bomb = K\n";
             fs::permissions(p, fs::perms::owner_write);
         },
         "cannot be read: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        if (std::string(c.name) == "without read rights" && ::access(file.c_str(), R_OK) == 0) continue;  // root reads it
        const auto before = fs::symlink_status(file).type();
        std::vector<std::string> problems;
        const KeyBindings b = KeyBindings::load(dir.string(), problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(file.string() + ": " + c.says), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("default controls"), std::string::npos) << problems[0];
        EXPECT_EQ(b.actionsForKey(SDLK_SPACE, 0), Actions{InputAction::Bomb});
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "the file was replaced";
        EXPECT_FALSE(fs::exists(dir / "gone")) << "a link was written through";
        if (before == fs::file_type::regular) {
            fs::permissions(file, fs::perms::owner_all);
            std::ifstream in(file);
            std::string first;
            std::getline(in, first);
            EXPECT_NE(first.rfind("# Tessaro", 0), 0u) << "overwritten with the defaults";
        }
    }
    fs::remove_all(dir);
}

} // namespace
