#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/CommandLine.h"
#include "platform/web/WebPackCheck.h"
#include "platform/web/WebQuery.h"
#include "platform/web/WebViewport.h"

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
        {"?seed&v=7&screenshot=x.png&frames=60", {"--seed", "", "--frames", "60"}, {"v", "screenshot"}},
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
    // A value the command line refuses is refused on the page too.
    EXPECT_EQ(platform::CommandLine::parse(WebQuery::toArgs("?seed").args).outcome,
              platform::CommandLine::Outcome::Error);
}

TEST(WebViewport, FillsTheHeightOrTheWidthAtTheScreensDensity) {
    struct Case {
        double width, height, ratio;
        WebViewport::Frame frame;
    };
    const engine::Size design{480, 800};
    const Case cases[] = {
        {390, 844, 3, {390, 650, 1170, 1950}},     // a phone: full width, bars above and below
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

TEST(WebViewport, PointsMapToTheDesignFrameAndStayInsideIt) {
    const engine::Size design{480, 800};
    const WebViewport::Frame frame = WebViewport::fit(390, 844, 3, design);
    struct Case {
        engine::Vec2 css, expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 800}}, {{390, 650}, {480, 0}}, {{195, 325}, {240, 400}}, {{-20, 900}, {0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = WebViewport::toDesign(c.css, frame, design);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.css.x << "," << c.css.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.css.x << "," << c.css.y;
    }
}

class WebPackCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("tessaro-pack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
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
