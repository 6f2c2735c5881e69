/*
 * Checks text measuring, wrapping and placing without a scene, then the two label nodes that show
 * text. TextMetrics works from a table of character widths, so sizes can be worked out by hand
 * here. LabelTTF is checked through its content size and the TextCommand it puts in the frame,
 * LabelAtlas through the glyph quads of its mesh. Sizes are rounded up to whole units, while line
 * widths and positions keep their fractions.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/TextMetrics.h"

namespace engine::uitest {
namespace {

TEST(TextMetricsTest, SizesComeFromTheAdvanceTable) {
    struct Case {
        const char* text;
        float fontSize;
        Size size;
    };
    // Widths are in thousandths of the font size: "Hello" at 20 is 2278 x 20 / 1000 = 45.56,
    // rounded up to 46. A line is 1.15 font sizes high. Rounding comes after the lines are added
    // up: two lines at 10 give 2 x 11.5 = 23, not 2 x 12. Empty text has no line at all, so its
    // height is 0.
    const Case cases[] = {
        {"Hello", 20, {46, 23}},            // 722+556+222+222+556 = 2278 units
        {"0123", 25, {56, 29}},             // digits 556 each; 25 x 1.15 = 28.75
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 20, {40, 23}},  // two CJK characters, 1 em each
        {"A\xE4\xBD\xA0", 10, {17, 12}},    // 667 + 1000 units
        {"ab\nabcd", 10, {22, 23}},         // widest line, two lines
        {"\xFF", 10, {6, 12}},              // a broken byte counts as one ordinary character
        {"", 20, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextMetrics::measure(c.text, c.fontSize), c.size) << c.text;
}

TEST(TextMetricsTest, MalformedUtf8BecomesReplacementCharacters) {
    // Each bad byte gives its own replacement, and decoding picks up again at the next valid
    // sequence, so the good character in the middle survives.
    const std::u32string codes = TextMetrics::decodeUtf8("a\xC0\xAF\xE4\xBD\xA0\xED\xA0\x80");
    // Overlong '/', a CJK character, an encoded surrogate (three bad bytes).
    EXPECT_EQ(codes, (std::u32string{U'a', 0xFFFD, 0xFFFD, 0x4F60, 0xFFFD, 0xFFFD, 0xFFFD}));
    const auto lines = TextMetrics::layout("x\xFF", 10);
    ASSERT_EQ(lines.size(), 1u);
    // The text comes back encoded from the decoded characters, so the broken byte leaves as the
    // three UTF-8 bytes of U+FFFD.
    EXPECT_EQ(lines[0].text, "x\xEF\xBF\xBD");
}

TEST(TextMetricsTest, WrapsAtSpacesBesideWideCharactersOrInsideLongWords) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // At size 10 an 'a' is 5.56 wide: "aaa" (16.68) fits in 20, and a width of 12 holds two
    // letters (11.12) but not three. Wide characters take 10 each, so two fit in 25. All spaces at
    // a break are dropped, an empty line between newlines is kept, and a width of 0 means no
    // wrapping.
    const Case cases[] = {
        {"aaa bbb", 20, {"aaa", "bbb"}},
        {"aaa   bbb", 20, {"aaa", "bbb"}},
        {"aaaaaa", 12, {"aa", "aa", "aa"}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD", 25,
         {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
        {"aaa bbb", 0, {"aaa bbb"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& line : TextMetrics::layout(c.text, 10, c.maxWidth)) {
            // With wrapping off there is no limit to compare against, so a huge one takes its
            // place.
            EXPECT_LE(line.width, c.maxWidth > 0 ? c.maxWidth : 1e9f) << c.text;
            got.push_back(line.text);
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(TextMetricsTest, PlacesLinesInTheBoxByAlignment) {
    const Size box{100, 50};
    auto centred = TextMetrics::placeLines("ab\nabcd", 10, box, TextHAlign::Center, TextVAlign::Center);
    ASSERT_EQ(centred.size(), 2u);
    // Centring uses the exact width 11.12, not the rounded 12, which gives x = 44.44.
    EXPECT_NEAR(centred[0].rect.origin.x, (100 - 11.12f) / 2, 1e-3);
    EXPECT_NEAR(centred[0].rect.origin.y, 25, 1e-3);  // block of 23 centred: top at 36.5
    EXPECT_NEAR(centred[1].rect.origin.y, 13.5, 1e-3);

    auto corner = TextMetrics::placeLines("ab\nabcd", 10, box, TextHAlign::Right, TextVAlign::Bottom);
    EXPECT_NEAR(corner[1].rect.origin.x, 100 - 21.68f, 1e-3);
    EXPECT_NEAR(corner[1].rect.origin.y, 0, 1e-3);
    auto top = TextMetrics::placeLines("ab", 10, box, TextHAlign::Left, TextVAlign::Top);
    EXPECT_NEAR(top[0].rect.getMaxY(), 50, 1e-3);
    EXPECT_NEAR(top[0].rect.origin.x, 0, 1e-3);
}

class LabelTest : public UiFixture {};

TEST_F(LabelTest, SystemFontLabelSizesAndDrawsItsTextBox) {
    auto label = LabelTTF::create("Hello", "Arial", 20);
    EXPECT_EQ(label->getContentSize(), Size(46, 23));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("Hello\nHello");
    EXPECT_EQ(label->getContentSize(), Size(46, 46));

    label->setPosition(240, 400);
    label->setColor({255, 255, 0});
    label->setOpacity(128);
    scene->addChild(label);
    const auto texts = commandsOf<TextCommand>(drawFrame());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Hello\nHello");
    EXPECT_EQ(texts[0].fontName, "Arial");
    EXPECT_EQ(texts[0].box, Size(46, 46));
    // The anchor is the centre, so half of 46 comes off each coordinate: 240 - 23 = 217 and 400 -
    // 23 = 377.
    EXPECT_EQ(texts[0].transform.apply({0, 0}), Vec2(217, 377));  // bottom-left of the centred box
    EXPECT_EQ(texts[0].color, (Color4B{255, 255, 0, 128}));
}

TEST_F(LabelTest, DimensionsFixTheBoxAndWrapTheText) {
    auto label = LabelTTF::create("aaa bbb", "Arial", 10, {20, 0}, TextHAlign::Left);
    // A height of 0 is taken from the text, two lines of 11.5, while the width stays at the 20
    // asked for although "aaa" needs less.
    EXPECT_EQ(label->getContentSize(), Size(20, 23));
    label->setDimensions({20, 40});
    EXPECT_EQ(label->getContentSize(), Size(20, 40));
    scene->addChild(label);
    const auto texts = commandsOf<TextCommand>(drawFrame());
    ASSERT_EQ(texts.size(), 1u);
    // The command carries the wrapped text: the space at the break has become a newline.
    EXPECT_EQ(texts[0].text, "aaa\nbbb");
    EXPECT_EQ(texts[0].hAlign, TextHAlign::Left);
}

class LabelAtlasTest : public UiFixture {
protected:
    // "font/Number_20.png" stand-in: 15 glyphs of 11 x 14 in one row, from '/'.
    RefPtr<LabelAtlas> digits(const std::string& text) {
        // The decoder ignores the file's bytes and reports 165 x 14, that is 15 cells of 11. It
        // must be set before the label is created, so that the texture is loaded with this size.
        TextureCache::shared().setDecoder([](const std::vector<uint8_t>&) { return Image{165, 14, {}}; });
        return LabelAtlas::create(text, TESSARO_FIXTURES_DIR "/engine/tiny.png", 11, 14, '/');
    }
};

TEST_F(LabelAtlasTest, SizeIsGlyphWidthTimesLength) {
    auto label = digits("12345");
    EXPECT_EQ(label->getContentSize(), Size(55, 14));
    label->setString("0");
    EXPECT_EQ(label->getContentSize(), Size(11, 14));
    label->setString("");
    // Empty text keeps the glyph height, unlike TextMetrics, which gives 0 x 0.
    EXPECT_EQ(label->getContentSize(), Size(0, 14));
    // No picture at all: same size, nothing drawn.
    auto missing = LabelAtlas::create("123", "font/none.png", 15, 19, '/');
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(45, 19));
    scene->addChild(missing);
    EXPECT_EQ(drawFrame().meshCount(), 0u);
}

TEST_F(LabelAtlasTest, DrawsOneGlyphQuadPerCharacterInTheAtlas) {
    // Cells count up from '/': '1' is 2 further on, '2' is 3, but 'a' is 50 further on and the row
    // has 15. Two quads remain, hence 8 vertices.
    auto label = digits("1a2");  // 'a' has no cell: skipped, its place kept
    label->setPosition(100, 50);
    scene->addChild(label);
    const DrawList& frame = drawFrame();
    const auto meshes = commandsOf<MeshCommand>(frame);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].texture.get(), label->getTexture());
    const auto v = frame.vertices(meshes[0]);
    ASSERT_EQ(v.size(), 8u);
    // '1' is cell 2 of the row.
    EXPECT_EQ(v[0].position, Vec2(100, 50));
    EXPECT_NEAR(v[0].uv.x, 22.0f / 165, 1e-6);
    EXPECT_NEAR(v[1].uv.x, 33.0f / 165, 1e-6);
    // The bottom edge of the glyph has v = 1, because v runs down from the top row while y runs
    // up.
    EXPECT_EQ(v[0].uv.y, 1.0f);
    EXPECT_EQ(v[3].uv.y, 0.0f);
    EXPECT_EQ(v[2].position, Vec2(111, 64));
    // '2' sits in the third place.
    EXPECT_EQ(v[4].position, Vec2(122, 50));
    // The cell gives u = 3 x 11 / 165, and the place in the string gives x = 100 + 2 x 11 = 122,
    // so the skipped 'a' shifts one but not the other.
    EXPECT_NEAR(v[4].uv.x, 33.0f / 165, 1e-6);
}

} // namespace
} // namespace engine::uitest
