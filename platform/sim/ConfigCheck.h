#pragma once
#include <optional>
#include <string>

namespace platform::sim {

// The simulator's strict look at a "ConfigData" before it flies: the game reads a damaged
// document silently as an empty one (no enemies, a boss at second 0), which would make every
// tuning run meaningless. Names the first problem, with line and column for a syntax error.
class ConfigCheck {
public:
    // Null when the document can fly `level` (1..9; 8 also needs the levels 2..7 it borrows).
    static std::optional<std::string> problem(const std::string& text, int level);

    // 1-based line and column of a byte offset in `text`.
    static void lineAndColumn(const std::string& text, size_t offset, int& line, int& column);
};

} // namespace platform::sim
