/*
 * Checks the localized texts: which document a device language selects, what a failed lookup
 * returns, and how integers are filled into a text. A document is a JSON object whose keys lead to
 * arrays, and each text or integer is picked by key and index. The first tests read small
 * documents through CGlobalData, while the parameterized test parses the shipped ones and asks
 * LocalText directly.
 */
#include <iterator>

#include "DataTestSupport.h"

#include "game/data/JsonFields.h"
#include "game/data/LocalText.h"

namespace {

using TextsTest = DataTest;

// Chinese has its own document and the other two languages share the English one, so a language
// without a translation still gets texts.
TEST_F(TextsTest, DocumentFollowsTheDeviceLanguage) {
    struct Case {
        engine::LanguageType language;
        const char* name;
        const char* unlock;
    };
    for (Case c : {Case{engine::LanguageType::Chinese, "zh-ghost", "zh %d/%d"},
                   Case{engine::LanguageType::English, "en-ghost", "en %d/%d"},
                   Case{engine::LanguageType::Other, "en-ghost", "en %d/%d"}}) {
        // Set ahead of build, so that the language is in force whenever the document gets picked.
        engine::Device::setLanguageOverride(c.language);
        CGlobalData* data = build(fixturesDir("texts"));
        EXPECT_EQ(data->getPlayerKindName(PK_GHOST), c.name);
        EXPECT_EQ(data->getPlayerKindUnlockDes(PK_GHOST), c.unlock);
        // The first two letters of the expected name, zh or en, tell which document the other
        // texts must come from too.
        EXPECT_EQ(data->getPlayerInfo(PK_GHOST, 4), std::string(c.name).substr(0, 2) + "-extra");
        EXPECT_EQ(data->getLocalStringIntValue("PK_GHOST", 3), 12);
        EXPECT_EQ(data->getLocalString("Level1", 2), std::string(c.name).substr(0, 2) + "-sub");
    }
}

// A failed lookup never throws and never converts between types. The price is that a caller cannot
// tell a missing integer from a stored 0, or a missing text from an empty one.
TEST_F(TextsTest, LookUpsOutsideTheDocumentGiveEmptyAndZero) {
    CGlobalData* data = build(fixturesDir("texts"));
    EXPECT_EQ(data->getPlayerInfo(static_cast<PLAYER_KINDS>(8), 1), "");
    EXPECT_EQ(data->getPlayerInfo(static_cast<PLAYER_KINDS>(-1), 1), "");
    EXPECT_EQ(data->getPlayerKindName(PK_TITAN), "") << "a key the document lacks";
    EXPECT_EQ(data->getLocalString("PK_DEFAULT", 3), "") << "an index beyond the array";
    EXPECT_EQ(data->getLocalString("PK_DEFAULT", -1), "");
    EXPECT_EQ(data->getLocalString(nullptr, 1), "");
    EXPECT_EQ(data->getLocalString("PK_GHOST", 3), "") << "an integer is not a text";
    EXPECT_EQ(data->getLocalStringIntValue("PK_GHOST", 2), 0) << "a text is not an integer";
    EXPECT_EQ(data->getLocalStringIntValue("PK_GHOST", 99), 0);
    EXPECT_EQ(data->getLocalStringIntValue(nullptr, 0), 0);
}

TEST_F(TextsTest, UnreadableDocumentsGiveEmptyTexts) {
    // In order: an empty file, no JSON at all, a root that is no object, a key that holds a text,
    // a key that holds an object, and an array without a text or an integer. The 7.5 at index 1
    // must give 0 and not be cut to 7.
    for (const char* text : {"", "not json", "[\"PK_DEFAULT\"]", "{\"PK_DEFAULT\": \"Falcon\"}",
                             "{\"PK_DEFAULT\": {\"1\": \"Falcon\"}}", "{\"PK_DEFAULT\": [null, 7.5, {\"a\": 1}, []]}"}) {
        m_resources.write("localStringEng", text);
        CGlobalData* data = build(m_resources.path());
        // Runs from one below the first index to one past the end of the longest array, whose four
        // entries have the indices 0 to 3.
        for (int i = -1; i < 5; ++i) {
            EXPECT_EQ(data->getPlayerKindName(PK_DEFAULT), "") << text;
            EXPECT_EQ(data->getLocalString("PK_DEFAULT", i), "") << text;
            EXPECT_EQ(data->getLocalStringIntValue("PK_DEFAULT", i), 0) << text;
        }
    }
}

TEST_F(TextsTest, FormatFillsOnlyIntegerPlaceholders) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // The values 3 and 10 are used in order and a surplus one is dropped, so "Day %d" takes only
    // the 3. A doubled percent sign becomes a single one and uses up no value.
    const Case cases[] = {
        {"chips %d/%d", "chips 3/10"},
        {"Day %d", "Day 3"},
        {"%s%s%n %d", "%s%s%n 3"}, // anything but %d stays text
        {"100%% %d", "100% 3"},
        {"%d %d %d", "3 10 %d"},   // more placeholders than values
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalText::formatInts(c.text, {3, 10}), c.expected) << c.text;
}

// The documents shipped with the game answer every key and index the screens read.
class ShippedTextsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTextsTest, EveryKeyAndIndexIsFilled) {
    const std::string path = std::string(TESSARO_RESOURCES_DIR) + "/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    // A file that could not be opened leaves the text empty, which is no valid JSON, so a wrong
    // path stops the test here instead of failing on each key.
    ASSERT_TRUE(JsonFields::parse(text, doc)) << path;
    struct Need {
        const char* key;
        std::vector<int> texts;
    };
    std::vector<Need> needs = {
        {"gaiZhuang", {1}},    {"huoDeXingXing", {1}}, {"GameMusic", {1}},      {"GameSound", {1}},
        {"MoreGame", {1}},     {"sheZhi", {1}},        {"zhanJi", {1}},         {"MeiRiQianDao", {1, 2}},
        {"DIRI", {1}},         {"Gain", {1, 2}},       {"MainMenu", {1}},       {"ReturnToGame", {1}},
        {"OKString", {1}},     {"cancelString", {1}},  {"vedioAdString", {0, 1, 2}},
    };
    // A null key stands for a numbered level. The name is built only when it is read, since a
    // pointer kept from a temporary string would dangle.
    for (int n = 1; n <= 9; ++n) needs.push_back({nullptr, {1, 2}});
    int level = 0;
    for (const Need& need : needs) {
        const std::string key = need.key ? need.key : "Level" + std::to_string(++level);
        for (int i : need.texts) EXPECT_FALSE(LocalText::stringAt(doc, key.c_str(), i).empty()) << key << " " << i;
    }
    for (int k = 0; k < kPlayerKindCount; ++k) {
        EXPECT_FALSE(LocalText::stringAt(doc, playerKindName(k), 1).empty()) << playerKindName(k);
        EXPECT_FALSE(LocalText::stringAt(doc, playerKindName(k), 2).empty()) << playerKindName(k);
    }
    for (const char* key : {"PK_GHOST", "PK_NEXT"}) {
        EXPECT_FALSE(LocalText::stringAt(doc, key, 4).empty()) << key;
        const std::string unlock = LocalText::stringAt(doc, key, 2);
        // No placeholder left after two values means the text has at most two; the 3 looked for
        // next shows that it has at least one.
        EXPECT_EQ(LocalText::formatInts(unlock, {3, 10}).find("%d"), std::string::npos) << "two placeholders: " << unlock;
        EXPECT_NE(LocalText::formatInts(unlock, {3, 10}).find('3'), std::string::npos) << unlock;
    }
    // A text at this index would read as 0 and fail as well.
    EXPECT_GT(LocalText::intAt(doc, "PK_GHOST", 3), 0) << "chips needed";
    EXPECT_NE(LocalText::stringAt(doc, "DIRI", 1).find("%d"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTextsTest, ::testing::Values("localString", "localStringEng"));

} // namespace
