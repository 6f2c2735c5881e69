/*
 * Pulls the string literals out of C++ sources with a small hand-written lexer. scanSources()
 * walks the folders, reads the C++ files and passes their text to extractStringLiterals(), a
 * single forward pass that skips comments, includes and character literals. The pass carries the
 * position, the line number and joinable, which tells whether the next literal continues the last
 * one.
 */
#include "tools/check_assets/SourceScanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace checkassets {

namespace {

// Reads the escape sequence after a backslash at s[i] (s[i] is the character after '\').
char decodeEscape(std::string_view s, size_t& i) {
    char c = s[i];
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    case 'x': {
        int v = 0;
        // Takes as many hex digits as follow, as C++ does: \x41 gives 4 * 16 + 1 = 65. On return i
        // stands on the last character used, and the caller steps past it.
        while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
            char h = s[++i];
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
        }
        return static_cast<char>(v);
    }
    default: return c; // \" \\ \' \? and anything unknown stand for themselves
    }
}

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

} // namespace

std::vector<Literal> extractStringLiterals(std::string_view s) {
    std::vector<Literal> out;
    int line = 1;
    bool joinable = false; // only whitespace and comments since the last literal
    size_t i = 0;
    // Stops on the newline and not past it, so that the main loop counts the line.
    auto skipLine = [&] {
        while (i < s.size() && s[i] != '\n') ++i;
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            skipLine();
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            // Newlines inside the comment are counted here, as the main loop does not see them.
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
            i += 2;
            continue;
        }
        if (c == '#') { // #include "x.h" names no asset; other directives lex as usual
            size_t d = i + 1;
            while (d < s.size() && (s[d] == ' ' || s[d] == '\t')) ++d;
            // After a directive other than #include just the # is dropped, so strings in a #define
            // are still found.
            if (s.substr(d, 7) == "include") skipLine();
            else ++i;
            joinable = false;
            continue;
        }
        if (c == '\'') { // character literal
            // Skipped so that the quote in '"' does not open a string. A backslash takes the next
            // character with it, so '\'' does not end early.
            ++i;
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += (s[i] == '\\') ? 2 : 1;
            ++i;
            joinable = false;
            continue;
        }
        // Encoding prefixes and raw strings: u8"..", L"..", R"d(..)d"
        size_t q = i;
        while (q < s.size() && (s[q] == 'u' || s[q] == '8' || s[q] == 'L' || s[q] == 'U' || s[q] == 'R')) ++q;
        bool prefixed = q > i && q < s.size() && s[q] == '"' && (i == 0 || !isIdentChar(s[i - 1]));
        if (c == '"' || prefixed) {
            bool raw = prefixed && s[q - 1] == 'R';
            size_t p = (c == '"') ? i + 1 : q + 1;
            std::string text;
            const int startLine = line;
            if (raw) {
                size_t open = s.find('(', p);
                // A raw string without its opening bracket or closing mark leaves no point to go
                // on from, so the scan ends with the literals found so far.
                if (open == std::string_view::npos) break;
                // For R"d(..)d" the closing mark is )d" and the text before it is copied without
                // decoding escapes.
                std::string close = ")";
                close.append(s.substr(p, open - p)).append("\"");
                size_t end = s.find(close, open);
                if (end == std::string_view::npos) break;
                text = std::string(s.substr(open + 1, end - open - 1));
                line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
                p = end + close.size();
            } else {
                while (p < s.size() && s[p] != '"' && s[p] != '\n') {
                    // The backslash and what it escapes are consumed together, so \" does not end
                    // the literal.
                    if (s[p] == '\\' && p + 1 < s.size()) {
                        ++p;
                        text += decodeEscape(s, p);
                    } else {
                        text += s[p];
                    }
                    ++p;
                }
                ++p;
            }
            // Adjacent pieces become one literal at the first piece's line: "UI/" "UI.png" is
            // stored as UI/UI.png.
            if (joinable && !out.empty())
                out.back().text += text;
            else
                out.push_back({text, startLine});
            joinable = true;
            i = p;
            continue;
        }
        // Any other token ends a run of adjacent literals.
        joinable = false;
        // A word is taken whole, so that an R or L at its end is not mistaken for a string prefix.
        if (isIdentChar(c)) {
            while (i < s.size() && isIdentChar(s[i])) ++i;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<SourceFile> scanSources(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> out;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        // Paths are taken relative to the folder's parent, so App.cpp in /src/game becomes
        // game/App.cpp.
        const fs::path base = fs::path(folder).lexically_normal().parent_path();
        for (fs::recursive_directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string ext = it->path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".inl") continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back({it->path().lexically_relative(base).generic_string(), extractStringLiterals(text.str())});
        }
    }
    // Directory order is unspecified; sorting keeps the order of requests the same from run to
    // run.
    std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return out;
}

} // namespace checkassets
