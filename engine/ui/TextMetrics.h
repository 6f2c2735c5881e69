#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

// The one way text is measured and broken into lines, headless and on screen alike, so a
// layout that depends on a label's width is the same everywhere. Widths come from a built-in
// advance table (Arial-like proportions for ASCII, 1 em for CJK and other wide characters),
// not from a font file. The desktop backend draws each line into the box this class gives it.
class TextMetrics {
public:
    // Line pitch as a fraction of the font size.
    static constexpr float kLineHeightEm = 1.15f;
    // Advance of a character that is neither ASCII nor wide, in 1/1000 em.
    static constexpr int kDefaultAdvance = 556;
    static constexpr int kWideAdvance = 1000;

    struct Line {
        std::string text;  // valid UTF-8, no control characters
        float width = 0;   // in points
    };
    // A line placed in a text box: `rect` in the box's space (origin bottom-left, y up).
    struct PlacedLine {
        std::string text;
        Rect rect;
    };

    // Code points of UTF-8 text; every malformed byte reads as U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);
    // The same into `out`, whose storage is kept (a label changing every frame).
    static void decodeUtf8(std::string_view text, std::u32string& out);
    static void appendUtf8(std::string& out, char32_t codePoint);

    // Advance of one character in 1/1000 em (0 for control characters).
    static int advanceUnits(char32_t codePoint);
    static bool isWide(char32_t codePoint);

    static float lineHeight(float fontSize) { return fontSize * kLineHeightEm; }
    // Width of text taken as one line (line breaks count as nothing).
    static float lineWidth(std::string_view text, float fontSize);

    // Splits at '\n' and, when maxWidth > 0, wraps at spaces or beside wide characters (a word
    // longer than the width is cut). Empty text has no lines.
    static std::vector<Line> layout(std::string_view text, float fontSize, float maxWidth = 0);
    // Size of the laid-out text, rounded up to whole points: widest line by number of lines.
    static Size measure(std::string_view text, float fontSize, float maxWidth = 0);
    static Size measure(const std::vector<Line>& lines, float fontSize);

    // Where each line of `text` (broken at '\n' only, as a label hands it over) goes in a box.
    static std::vector<PlacedLine> placeLines(std::string_view text, float fontSize, Size box,
                                              TextHAlign hAlign, TextVAlign vAlign);
};

} // namespace engine
