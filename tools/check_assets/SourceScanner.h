#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace checkassets {

struct Literal {
    std::string text; // decoded; adjacent literals joined as the compiler joins them
    int line;         // line of the first piece
};

// The string literals of a C++ source, outside comments and character literals.
std::vector<Literal> extractStringLiterals(std::string_view source);

struct SourceFile {
    std::string path; // relative to the scanned folder's parent, e.g. "game/battle/CGameLayer.cpp"
    std::vector<Literal> literals;
};

// Every C++ source and header below the folders (missing folders are skipped), in path order.
std::vector<SourceFile> scanSources(const std::vector<std::string>& folders);

} // namespace checkassets
