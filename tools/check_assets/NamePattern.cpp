/*
 * Splits a printf-style name into text and conversion pieces and tests real names against them.
 * The constructor does the parsing once; matches() then walks the pieces with matchFrom(), which
 * tries the possible ends of a conversion and calls itself for the rest of the name. firstName()
 * goes the other way and builds a sample name from the pieces.
 */
#include "tools/check_assets/NamePattern.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace checkassets {

NamePattern::NamePattern(std::string text) : m_text(std::move(text)) {
    std::string literal;
    auto flush = [&] {
        if (!literal.empty()) m_pieces.push_back({Piece::Text, literal});
        literal.clear();
    };
    const std::string& t = m_text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            literal += t[i];
            continue;
        }
        if (i + 1 < t.size() && t[i + 1] == '%') {
            literal += '%';
            ++i;
            continue;
        }
        // Flags, width and length are stepped over in printf order, so in "%02d" the 0 is read as
        // a flag and the width becomes 2.
        size_t j = i + 1;
        while (j < t.size() && std::strchr("-+ #0", t[j]) != nullptr && t[j] != '\0') ++j;
        int width = 0;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) width = width * 10 + (t[j++] - '0');
        while (j < t.size() && std::strchr("hlqjzt", t[j]) != nullptr && t[j] != '\0') ++j;
        // A % with no conversion after it stays as text, so "50%" is a plain name.
        if (j >= t.size()) {
            literal += t.substr(i);
            break;
        }
        flush();
        const char conv = t[j];
        if (conv == 'd' || conv == 'i' || conv == 'u')
            m_pieces.push_back({Piece::Int, {}, width});
        else if (conv == 's')
            m_pieces.push_back({Piece::String});
        else
            m_pieces.push_back({Piece::Other});
        i = j;
    }
    flush();
    // Empty input still gets one Text piece, so isPlain() holds for it.
    if (m_pieces.empty()) m_pieces.push_back({Piece::Text, {}});
}

bool NamePattern::hasStrings() const {
    for (const Piece& p : m_pieces)
        if (p.kind == Piece::String) return true;
    return false;
}

bool NamePattern::matches(std::string_view name, const FillerTest& fillerOk) const {
    return matchFrom(0, name, 0, fillerOk);
}

bool NamePattern::matchFrom(size_t piece, std::string_view name, size_t pos, const FillerTest& fillerOk) const {
    if (piece == m_pieces.size()) return pos == name.size();
    const Piece& p = m_pieces[piece];
    switch (p.kind) {
    case Piece::Text:
        // substr() throws if pos lies past the end. That cannot happen, because text running over
        // the end fails the comparison before pos moves on.
        return name.substr(pos, p.text.size()) == p.text && matchFrom(piece + 1, name, pos + p.text.size(), fillerOk);
    case Piece::Int: {
        size_t end = pos;
        if (end < name.size() && name[end] == '-') ++end;
        const size_t digitsFrom = end;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        const size_t minDigits = static_cast<size_t>(std::max(1, p.width));
        // Tries the longest run of digits first and gives digits back if the rest fails:
        // "%02d%02d" on "1234" settles on 12 and 34.
        for (size_t stop = end; stop >= digitsFrom + minDigits; --stop) {
            if (matchFrom(piece + 1, name, stop, fillerOk)) return true;
            if (stop == 0) break;
        }
        return false;
    }
    case Piece::String:
        // Starts with an empty filler and lengthens it, since the text that follows may occur more
        // than once in the name.
        for (size_t stop = pos; stop <= name.size(); ++stop)
            if (fillerOk(name.substr(pos, stop - pos)) && matchFrom(piece + 1, name, stop, fillerOk)) return true;
        return false;
    case Piece::Other:
        // A conversion of another kind may stand for any run of characters, even an empty one,
        // that does not cross a folder.
        for (size_t stop = pos; stop <= name.size() && (stop == pos || name[stop - 1] != '/'); ++stop)
            if (matchFrom(piece + 1, name, stop, fillerOk)) return true;
        return false;
    }
    return false;
}

std::string NamePattern::firstName() const {
    std::string out;
    for (const Piece& p : m_pieces) {
        if (p.kind == Piece::Text) {
            out += p.text;
        } else if (p.kind == Piece::Int) {
            std::string one = "1";
            while (static_cast<int>(one.size()) < p.width) one.insert(0, 1, '0');
            out += one;
        }
    }
    return out;
}

} // namespace checkassets
