/*
 * Measures, wraps and places text from a built-in table of character advances, without consulting
 * a font. layout decodes UTF-8 to code points, splits them at newlines and passes each paragraph
 * to LineBreaker, which appends finished lines to the result; measure and placeLines build on
 * those lines. Widths are added up as whole units of 1/1000 em and scaled to the font size
 * afterwards, so the sums themselves carry no rounding error.
 */
#include "engine/ui/TextMetrics.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Advances of ' ' (32) to '~' (126) in 1/1000 em, proportions of Arial / Liberation Sans.
constexpr std::array<int, 95> kAsciiAdvance = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0-9 :;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P-Z [\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p-z {|}~
};

// East Asian wide and full-width blocks.
struct Range { char32_t first, last; };
// Both ends of a range are included. The table decides line breaks as well as widths, since a line
// may break beside any character in it.
constexpr Range kWideRanges[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x20000, 0x3FFFD},
};

// Stands in for malformed bytes when decoding and for values that cannot be encoded when writing.
constexpr char32_t kReplacement = 0xFFFD;

// Covers DEL and 0x80..0x9F too. These characters have no width and are dropped from laid-out
// lines, tabs included.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// The no-break space is left out, so a line does not break at it.
bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// 556 units at font size 20 make 11.12 points.
float unitsToPoints(int units, float fontSize) { return static_cast<float>(units) * fontSize / 1000.0f; }

// Length of the UTF-8 sequence led by `lead`, 0 when it cannot lead one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could lead only overlong forms, 0x80..0xBF are continuation bytes, and leads
    // above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Builds one paragraph's lines, breaking greedily at the last chance that keeps within `maxWidth`.
class LineBreaker {
public:
    // Keeps a reference to `out`, which must outlive the breaker.
    LineBreaker(float fontSize, float maxWidth, std::vector<TextMetrics::Line>& out)
        : m_fontSize(fontSize), m_maxWidth(maxWidth), m_out(out) {}

    void paragraph(std::u32string_view text) {
        m_line.clear();
        size_t i = 0;
        while (i < text.size()) {
            const char32_t c = text[i];
            // Newlines are split off by layout, so this also drops the carriage return of a CRLF
            // pair.
            if (isControl(c)) { ++i; continue; }
            const float advance = unitsToPoints(TextMetrics::advanceUnits(c), m_fontSize);
            // A space never forces a break; it may hang past the edge and is trimmed by emit. An
            // empty line takes any character, however wide, so a narrow limit still makes
            // progress. A limit of 0 or less turns wrapping off.
            if (m_maxWidth > 0 && !m_line.empty() && !isSpace(c) && width() + advance > m_maxWidth + kSlack) {
                // The character that did not fit is not consumed: it is tried again against what
                // wrap carried over.
                i = wrap(text, i);
                continue;
            }
            m_line.push_back(c);
            ++i;
        }
        // Runs for an empty paragraph too, which keeps blank lines.
        emit(m_line);
    }

private:
    // Lets a line that fills the limit exactly stay whole despite float rounding.
    static constexpr float kSlack = 1e-3f;

    float width() const {
        int units = 0;
        for (char32_t c : m_line) units += TextMetrics::advanceUnits(c);
        return unitsToPoints(units, m_fontSize);
    }

    // Ends the line at its last break chance (after a space, or beside a wide character) and
    // returns where the next line starts reading.
    size_t wrap(std::u32string_view text, size_t next) {
        // The default cut, used when no break chance is found, splits an overlong word just before
        // the character that did not fit. With "hello wor" in the line and "l" next, the search
        // cuts after the space: "hello" is emitted and "wor" starts the next line.
        size_t cut = m_line.size();
        if (!TextMetrics::isWide(text[next]) && !TextMetrics::isWide(m_line.back())) {
            for (size_t k = m_line.size(); k > 0; --k) {
                if (isSpace(m_line[k - 1]) || TextMetrics::isWide(m_line[k - 1])) { cut = k; break; }
            }
        }
        std::u32string rest = m_line.substr(cut);
        m_line.resize(cut);
        emit(m_line);
        // Spaces that caused the break do not start the next line.
        size_t skip = 0;
        while (skip < rest.size() && isSpace(rest[skip])) ++skip;
        m_line = rest.substr(skip);
        if (m_line.empty()) {
            while (next < text.size() && isSpace(text[next])) ++next;
        }
        return next;
    }

    // Takes a copy, so trimming leaves the caller's line alone. Trailing spaces go only when
    // wrapping is on; otherwise they stay and count in the width.
    void emit(std::u32string line) {
        while (!line.empty() && isSpace(line.back()) && m_maxWidth > 0) line.pop_back();
        TextMetrics::Line out;
        int units = 0;
        for (char32_t c : line) {
            TextMetrics::appendUtf8(out.text, c);
            units += TextMetrics::advanceUnits(c);
        }
        out.width = unitsToPoints(units, m_fontSize);
        m_out.push_back(std::move(out));
    }

    float m_fontSize;
    float m_maxWidth;
    std::vector<TextMetrics::Line>& m_out;
    std::u32string m_line;
};

} // namespace

std::u32string TextMetrics::decodeUtf8(std::string_view text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void TextMetrics::decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    // Each step consumes at least one byte and adds one code point, so this is enough for any
    // input.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        if (length == 1) { out.push_back(lead); ++i; continue; }
        if (length == 0 || i + length > text.size()) { out.push_back(kReplacement); ++i; continue; }
        // Keeps the payload bits of the lead: 5, 4 or 3 for lengths 2, 3 and 4. For E2 82 AC, c
        // goes 0x2, 0x82, 0x20AC.
        char32_t c = lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) { valid = false; break; }
            c = (c << 6) | (byte & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips the lead alone, so a good character after a broken one survives: C3 41 decodes
            // to U+FFFD and "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
}

void TextMetrics::appendUtf8(std::string& out, char32_t c) {
    // Replaced up front, so the branches below see only values that UTF-8 can carry. U+20AC takes
    // the three-byte branch and comes out as E2 82 AC.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool TextMetrics::isWide(char32_t c) {
    for (const Range& r : kWideRanges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

int TextMetrics::advanceUnits(char32_t c) {
    // "A" is 65, so entry 33 gives 667. Beyond printable ASCII a character gets zero, the wide
    // advance or the default one.
    if (c >= 0x20 && c <= 0x7E) return kAsciiAdvance[c - 0x20];
    if (isControl(c)) return 0;
    return isWide(c) ? kWideAdvance : kDefaultAdvance;
}

float TextMetrics::lineWidth(std::string_view text, float fontSize) {
    int units = 0;
    // Does not split lines: a newline adds no width, and the text on both sides is summed.
    for (char32_t c : decodeUtf8(text)) units += advanceUnits(c);
    return unitsToPoints(units, fontSize);
}

std::vector<TextMetrics::Line> TextMetrics::layout(std::string_view text, float fontSize, float maxWidth) {
    std::vector<Line> lines;
    // Empty text has no lines at all, whereas "\n" has two empty ones and "a\n" ends with an empty
    // one.
    if (text.empty()) return lines;
    const std::u32string codes = decodeUtf8(text);
    LineBreaker breaker(fontSize, maxWidth, lines);
    size_t start = 0;
    for (;;) {
        const size_t end = codes.find(U'\n', start);
        // The view points into `codes`, which must stay unchanged while the loop runs.
        breaker.paragraph(std::u32string_view(codes).substr(start, end == std::u32string::npos ? end : end - start));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

Size TextMetrics::measure(const std::vector<Line>& lines, float fontSize) {
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Round away float noise first so 12.0000001 does not become 13.
    auto roundUp = [](float v) { return std::ceil(v - 1e-3f); };
    // Whole numbers, rounded up so that the box is not smaller than the text by a fraction: 11.12
    // becomes 12.
    return {roundUp(widest), roundUp(static_cast<float>(lines.size()) * lineHeight(fontSize))};
}

Size TextMetrics::measure(std::string_view text, float fontSize, float maxWidth) {
    return measure(layout(text, fontSize, maxWidth), fontSize);
}

std::vector<TextMetrics::PlacedLine> TextMetrics::placeLines(std::string_view text, float fontSize, Size box,
                                                              TextHAlign hAlign, TextVAlign vAlign) {
    const std::vector<Line> lines = layout(text, fontSize);
    const float pitch = lineHeight(fontSize);
    const float block = pitch * static_cast<float>(lines.size());
    float top = box.height;
    // `top` is the upper edge of the block, with y growing upward. In a box 100 high, two lines of
    // pitch 20 make a block of 40: centred, top is 70 and the lines sit at y = 50 and 30, leaving
    // 30 free above and below.
    if (vAlign == TextVAlign::Center) top = (box.height + block) * 0.5f;
    if (vAlign == TextVAlign::Bottom) top = block;

    std::vector<PlacedLine> placed;
    placed.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = lines[i].width;
        float x = 0;
        if (hAlign == TextHAlign::Center) x = (box.width - w) * 0.5f;
        if (hAlign == TextHAlign::Right) x = box.width - w;
        // i + 1 because the rectangle is given by its bottom edge, one pitch below the line's top.
        const float y = top - pitch * static_cast<float>(i + 1);
        placed.push_back({lines[i].text, Rect{x, y, w, pitch}});
    }
    return placed;
}

} // namespace engine
