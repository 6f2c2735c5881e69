#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace checkassets {

// A picture or sound name as the code writes it: plain, or a printf pattern such as
// "%s%02d_%04d.png". Integer conversions match runs of digits (at least the field width);
// %s matches any text the caller accepts as a filler.
class NamePattern {
public:
    explicit NamePattern(std::string text);

    const std::string& text() const { return m_text; }
    bool isPlain() const { return m_pieces.size() == 1 && m_pieces[0].kind == Piece::Text; }
    bool hasStrings() const;

    using FillerTest = std::function<bool(std::string_view)>;
    bool matches(std::string_view name, const FillerTest& fillerOk) const;

    // The name with every number 1 and every %s empty: frame 1 of a plain numbered pattern.
    std::string firstName() const;

private:
    struct Piece {
        enum Kind { Text, Int, String, Other } kind;
        std::string text; // for Text
        int width = 0;    // for Int: the zero-padded field width
    };
    bool matchFrom(size_t piece, std::string_view name, size_t pos, const FillerTest& fillerOk) const;

    std::string m_text;
    std::vector<Piece> m_pieces;
};

} // namespace checkassets
