#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/headless/CommandLine.h"
#include "platform/web/DensityGovernor.h"
#include "platform/web/WebGamepads.h"
#include "platform/web/WebKeyMap.h"
#include "platform/web/WebPackCheck.h"
#include "platform/web/WebQuery.h"
#include "platform/web/WebViewport.h"

using platform::InputAction;
using platform::WebGamepads;
using platform::WebKeyMap;
using platform::WebPackCheck;
using platform::WebQuery;
using platform::WebViewport;

namespace {

using Args = std::vector<std::string>;

TEST(WebQuery, MirrorsTheCommandLine) {
    struct Case {
        const char* query;
        Args args;
        Args ignored;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"?", {}, {}},
        {"?lang=en&level=1&plane=0&seed=3&noads",
         {"--lang", "en", "--level", "1", "--plane", "0", "--seed", "3", "--no-ads"}, {}},
        {"lang=zh&&screen=menu", {"--lang", "zh", "--screen", "menu"}, {}},
        {"?replay=level1-won.replay", {"--replay", "level1-won.replay"}, {}},
        {"?today=2026-12%2D25&no-ads=1", {"--today", "2026-12-25", "--no-ads"}, {}},
        {"?seed=4&v=7&screenshot=x.png&frames=60", {"--seed", "4", "--frames", "60"}, {"v", "screenshot"}},
        {"?keep-running", {"--keep-running"}, {}},
        {"?screen=a+b%zz%4", {"--screen", "a b%zz%4"}, {}},
    };
    for (const Case& c : cases) {
        const WebQuery::Result result = WebQuery::toArgs(c.query);
        EXPECT_EQ(result.args, c.args) << c.query;
        EXPECT_EQ(result.ignored, c.ignored) << c.query;
    }
}

// Text held in a buffer of exactly its own size, so that the sanitizer build catches a parser
// that looks at the byte after the end.
class ExactText {
public:
    explicit ExactText(const std::string& text) : m_bytes(std::make_unique<char[]>(text.size())), m_size(text.size()) {
        std::memcpy(m_bytes.get(), text.data(), text.size());
    }
    std::string_view view() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_bytes;
    size_t m_size;
};

TEST(WebQuery, PercentEscapesDecodeUpToTheLastByteAndAnIncompleteOneStaysAsItIs) {
    struct Case {
        std::string text;
        std::string decoded;
    };
    const Case cases[] = {
        {"", ""},
        {"%41", "A"},
        {"a%41", "aA"},
        {"%7e%7E", "~~"},
        {"+%2B", " +"},
        {"%00", std::string(1, '\0')},
        {"%%41", "%A"},
        {"%4%41", "%4A"},
        {"%4", "%4"},
        {"a%4", "a%4"},
        {"%", "%"},
        {"a%", "a%"},
        {"%g1", "%g1"},
        {"%1g", "%1g"},
    };
    for (const Case& c : cases) {
        const ExactText text(c.text);
        EXPECT_EQ(WebQuery::percentDecode(text.view()), c.decoded) << '"' << c.text << '"';
    }

    // The same at the very end of a whole query.
    struct QueryCase {
        const char* query;
        Args args;
    };
    const QueryCase queries[] = {
        {"?screen=%41", {"--screen", "A"}},
        {"?lang=e%6E", {"--lang", "en"}},
        {"?screen=%4", {"--screen", "%4"}},
        {"?screen=%", {"--screen", "%"}},
        {"?lang=en&screen=%", {"--lang", "en", "--screen", "%"}},
        {"?no%2Dads", {"--no-ads"}},
    };
    for (const QueryCase& c : queries) {
        const ExactText query(c.query);
        EXPECT_EQ(WebQuery::toArgs(query.view()).args, c.args) << c.query;
    }
}

TEST(WebQuery, ItsArgumentsParseLikeTheCommandLine) {
    const auto parsed = platform::CommandLine::parse(WebQuery::toArgs("?lang=en&level=2&plane=3&seed=9&noads").args);
    ASSERT_EQ(parsed.outcome, platform::CommandLine::Outcome::Run);
    EXPECT_EQ(parsed.options.lang, "en");
    EXPECT_EQ(parsed.options.level, 2);
    EXPECT_EQ(parsed.options.plane, 3);
    EXPECT_EQ(parsed.options.seed, 9);
    EXPECT_TRUE(parsed.options.noAds);
}

TEST(WebQuery, ValuesTheCommandLineRefusesAreLeftOutWithAReasonAndTheRestStays) {
    struct Case {
        std::string query;
        Args args;
        std::vector<const char*> refusedNames;  // each named in its own line, in order
    };
    const Case cases[] = {
        {"?lang=fr", {}, {"'lang'"}},
        {"?lang=fr&level=2&plane=1", {"--level", "2", "--plane", "1"}, {"'lang'"}},
        {"?seed&seed=abc&seed=5", {"--seed", "5"}, {"'seed'", "'seed'"}},
        {"?today=2026-13-45&noads", {"--no-ads"}, {"'today'"}},
        {"?level=x&plane=-3", {}, {"'level'", "'plane'"}},
        {"?frames=60", {"--frames", "60"}, {}},
        {"?lang=en&x=" + std::string(WebQuery::kMaxBytes, 'a'), {}, {"longer than"}},
    };
    for (const Case& c : cases) {
        const WebQuery::Result result = WebQuery::toArgs(c.query);
        const std::string shown = c.query.substr(0, 40);
        EXPECT_EQ(result.args, c.args) << shown;
        ASSERT_EQ(result.refused.size(), c.refusedNames.size()) << shown;
        for (size_t i = 0; i < c.refusedNames.size(); ++i)
            EXPECT_NE(result.refused[i].find(c.refusedNames[i]), std::string::npos) << shown << ": " << result.refused[i];
        // What is left always starts the game.
        EXPECT_EQ(platform::CommandLine::parse(result.args).outcome, platform::CommandLine::Outcome::Run) << shown;
    }
    // Just under the cap, the options still count.
    const std::string padded = "?lang=en&x=" + std::string(WebQuery::kMaxBytes - 11, 'a');
    EXPECT_EQ(WebQuery::toArgs(padded).args, (Args{"--lang", "en"}));
}

TEST(WebViewport, FillsTheHeightOrTheWidthAtTheScreensDensity) {
    struct Case {
        double width, height, ratio;
        WebViewport::Frame frame;
    };
    const engine::Size design{480, 800};
    const Case cases[] = {
        {390, 844, 3, {390, 650, 780, 1300}},      // a 3x phone: full width, bars above and below, at 2x
        {390, 844, 2, {390, 650, 780, 1300}},      // a 2x phone
        {1280, 720, 1, {432, 720, 432, 720}},      // a desktop: full height, bars beside
        {1280, 720, 1.5, {432, 720, 648, 1080}},   // a zoomed desktop
        {300, 500, 2, {300, 500, 600, 1000}},      // exactly 3:5
        {390.7, 844.9, 0, {390, 650, 390, 650}},   // fractional sizes; no ratio means 1
        {3000, 5000, 2, {3000, 5000, 2458, 4096}}, // capped backing store, same shape
        {0, 800, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebViewport::fit(c.width, c.height, c.ratio, design), c.frame) << c.width << "x" << c.height;
}

TEST(WebViewport, PointsMapToTheDesignFrameAndBeyondItInTheBands) {
    const engine::Size design{480, 800};
    const WebViewport::Frame frame = WebViewport::fit(390, 844, 3, design);
    struct Case {
        engine::Vec2 css, expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 800}}, {{390, 650}, {480, 0}}, {{195, 325}, {240, 400}},
        {{195, -97}, {240, 800 + 97 * 800.0f / 650}},   // the band above: above the frame, moving with the finger
        {{-39, 715}, {-48, -80}},                         // below and beside
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = WebViewport::toDesign(c.css, frame, design);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.css.x << "," << c.css.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.css.x << "," << c.css.y;
    }
}

using Actions = std::vector<InputAction>;

TEST(WebKeyMap, TheWindowsKeysAndPadButtonsDoTheSameOnThePage) {
    const WebKeyMap keys;
    const WebKeyMap::Held none, shift{true, false, false}, alt{false, false, true}, ctrl{false, true, false};
    struct Case {
        const char* code;
        WebKeyMap::Held held;
        Actions actions;
    };
    const Case cases[] = {
        {"ArrowUp", none, {InputAction::Up}},          {"KeyW", none, {InputAction::Up}},
        {"KeyA", shift, {InputAction::Left}},          {"ArrowRight", none, {InputAction::Right}},
        {"Space", none, {InputAction::Bomb}},          {"ShiftLeft", shift, {InputAction::Item}},
        {"ShiftRight", none, {InputAction::Item}},     {"KeyX", none, {InputAction::Item}},
        {"KeyP", none, {InputAction::Pause}},          {"Escape", none, {InputAction::Back}},
        {"Backspace", none, {InputAction::Back}},      {"BrowserBack", none, {InputAction::Back}},
        {"Tab", none, {InputAction::Next}},            {"Tab", shift, {InputAction::Previous}},
        {"Enter", none, {InputAction::Press}},         {"NumpadEnter", none, {InputAction::Press}},
        {"Enter", alt, {InputAction::FullScreen}},     {"Enter", ctrl, {InputAction::Press}},
        {"F11", none, {InputAction::FullScreen}},
        {"F12", none, {}},  // the browser's developer tools, not a screenshot
        {"KeyQ", none, {}}, {"", none, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(keys.actionsForKey(c.code, c.held), c.actions) << c.code;

    struct PadCase {
        int button;
        Actions actions;
    };
    // Bomb before Press: the controls let one button do one deed, whichever fits the screen.
    const PadCase pads[] = {
        {0, {InputAction::Bomb, InputAction::Press}}, {1, {InputAction::Back}}, {3, {InputAction::Item}},
        {4, {InputAction::Previous}}, {5, {InputAction::Next}}, {9, {InputAction::Pause}},
        {12, {InputAction::Up}}, {13, {InputAction::Down}}, {14, {InputAction::Left}}, {15, {InputAction::Right}},
        {2, {}}, {16, {}}, {-1, {}},
    };
    for (const PadCase& c : pads) EXPECT_EQ(keys.actionsForPadButton(c.button), c.actions) << "button " << c.button;
}

TEST(WebKeyMap, EveryKeyOfTheControlTableHasItsPageCode) {
    for (const platform::ControlLine& line : platform::ControlTable::lines()) {
        if (line.action == InputAction::Screenshot) continue;
        std::string rest = line.defaults;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t comma = rest.find(',', at);
            std::string word = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            at = comma == std::string::npos ? comma : comma + 1;
            word.erase(0, word.find_first_not_of(' '));
            for (const char* prefix : {"Shift+", "Alt+"})
                if (word.rfind(prefix, 0) == 0) word.erase(0, std::strlen(prefix));
            if (word.rfind("pad ", 0) == 0)
                EXPECT_GE(WebKeyMap::padButtonOf(word.substr(4)), 0) << line.name << ": " << word;
            else
                EXPECT_FALSE(WebKeyMap::codeOf(word).empty()) << line.name << ": " << word;
        }
    }
    EXPECT_NE(WebKeyMap::inputOf("KeyW"), WebKeyMap::inputOf("ArrowUp"));
    EXPECT_GE(WebKeyMap::inputOf("Escape"), 0) << "keys stay apart from pad buttons, which are below zero";
}

WebGamepads::Sample pad(std::vector<int> down, float x = 0, float y = 0, const char* name = "Pad") {
    WebGamepads::Sample s;
    s.connected = true;
    s.name = name;
    s.buttons.assign(WebGamepads::kButtons, false);
    for (int b : down) s.buttons[size_t(b)] = true;
    s.axisX = x;
    s.axisY = y;
    return s;
}

TEST(WebGamepads, NoticesNameThePadAsItsMakerDoesNotByItsIds) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"Xbox 360 Controller (XInput STANDARD GAMEPAD Vendor: 045e Product: 028e)", "Xbox 360 Controller"},
        {"045e-028e-Microsoft X-Box 360 pad", "Microsoft X-Box 360 pad"},
        {"Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 09cc)", "Wireless Controller"},
        {"(STANDARD GAMEPAD Vendor: 054c Product: 09cc)", "Gamepad"},
        {"   ", "Gamepad"},
        {"beef-cafe-", "Gamepad"},
        {"Pad-1", "Pad-1"},
        {"An Exceedingly Long Name For A Small Gamepad", "An Exceedingly Long Name For A\u2026"},
        {"\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4"
         "\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4",
         "\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4"
         "\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u67c4\u624b\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebGamepads::shortName(c.id), c.name) << c.id;
}

TEST(WebGamepads, ButtonsReportEdgesAndAPadGoneLetsGoOfWhatItHeld) {
    WebGamepads pads;
    std::vector<WebGamepads::Press> presses;
    auto changes = pads.update({pad({0}, 0.5f, -0.5f)}, presses);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].connected);
    EXPECT_EQ(changes[0].name, "Pad");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 0);
    EXPECT_TRUE(presses[0].down);
    EXPECT_FLOAT_EQ(pads.stick().y, 0.5f) << "the browser's y points down, the game's up";

    presses.clear();
    EXPECT_TRUE(pads.update({pad({0})}, presses).empty());
    EXPECT_TRUE(presses.empty()) << "a button held is no new press";

    // A second pad joins in a later slot; both sticks add up and stay inside -1..1.
    presses.clear();
    changes = pads.update({pad({0}, 0.8f), pad({12}, 0.8f, 0, "Other")}, presses);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "Other");
    EXPECT_FLOAT_EQ(pads.stick().x, 1.0f);
    EXPECT_EQ(pads.count(), 2u);

    // The first pad's slot empties: its held button comes up, it is told gone.
    presses.clear();
    changes = pads.update({WebGamepads::Sample{}, pad({12}, 0, 0, "Other")}, presses);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].connected);
    EXPECT_EQ(changes[0].name, "Pad");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 0);
    EXPECT_FALSE(presses[0].down);
    EXPECT_EQ(pads.count(), 1u);

    // The browser stops listing the slots at all: the other pad goes too.
    presses.clear();
    changes = pads.update({}, presses);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_EQ(pads.count(), 0u);
}

TEST(DensityGovernor, StepsDownWhileFramesAreSlowAndNeverBelowOne) {
    using platform::DensityGovernor;
    DensityGovernor governor(2.0);
    const auto feed = [&governor](double seconds, int frames) {
        int steps = 0;
        for (int i = 0; i < frames; ++i) steps += governor.frame(seconds) ? 1 : 0;
        return steps;
    };
    EXPECT_EQ(feed(1.0 / 60, 600), 0) << "60 frames a second keep the density";
    EXPECT_DOUBLE_EQ(governor.density(), 2.0);
    EXPECT_EQ(feed(1.0, 600), 0) << "gaps of a hidden tab are no slow frames";
    // A window of mostly fast frames with a few slow ones: the median is fast.
    EXPECT_EQ(feed(1.0 / 60, DensityGovernor::kWindow / 2 + 1) + feed(1.0 / 30, DensityGovernor::kWindow / 2 - 1), 0);
    EXPECT_EQ(feed(1.0 / 40, DensityGovernor::kWindow), 1);
    EXPECT_DOUBLE_EQ(governor.density(), 1.5);
    EXPECT_EQ(feed(1.0 / 40, 10 * DensityGovernor::kWindow), 1) << "one step a window, down to the floor";
    EXPECT_DOUBLE_EQ(governor.density(), 1.0);
    EXPECT_EQ(feed(1.0 / 60, 10 * DensityGovernor::kWindow), 0) << "and never back up";
    EXPECT_DOUBLE_EQ(governor.density(), 1.0);
}

class WebPackCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("tessaro-pack-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "assets");
        write("assets/a.png", "12345");
        write("resources.txt", "ab");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    std::string check() { return WebPackCheck::check(root.string()); }
    std::filesystem::path root;
};

TEST_F(WebPackCheckTest, NamesWhatIsWrongWithTheData) {
    struct Case {
        const char* list;  // nullptr: no list at all
        const char* problem;  // "" when the data is whole
    };
    const Case cases[] = {
        {"5 assets/a.png\n2 resources.txt\n", ""},
        {nullptr, "did not load"},
        {"", "list is empty"},
        {"5 assets/a.png\n3 resources.txt\n", "resources.txt has the wrong size"},
        {"5 assets/a.png\n9 assets/b.png\n", "assets/b.png is missing"},
        {"five assets/a.png\n", "unreadable"},
        {"5\n", "unreadable"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(root / WebPackCheck::kListName);
        if (c.list) write(WebPackCheck::kListName, c.list);
        const std::string problem = check();
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << (c.list ? c.list : "(none)");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// The packs that come after the core bring their own lists; each one present is checked, and
// none stands in for the core's.
TEST_F(WebPackCheckTest, ChecksEveryPackThatCame) {
    struct Case {
        const char* core;   // nullptr: no core list
        const char* later;  // pack-later.list, nullptr: that pack has not come
        const char* problem;
    };
    const Case cases[] = {
        {"2 resources.txt\n", nullptr, ""},
        {"2 resources.txt\n", "5 assets/a.png\n", ""},
        {"2 resources.txt\n", "5 assets/sheet.png\n", "assets/sheet.png is missing"},
        {"2 resources.txt\n", "4 assets/a.png\n", "assets/a.png has the wrong size"},
        {"2 resources.txt\n", "", "list is empty"},
        {nullptr, "5 assets/a.png\n", "did not load"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(root / WebPackCheck::kListName);
        std::filesystem::remove(root / "pack-later.list");
        if (c.core) write(WebPackCheck::kListName, c.core);
        if (c.later) write("pack-later.list", c.later);
        const std::string problem = WebPackCheck::checkAll(root.string());
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.later;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace
