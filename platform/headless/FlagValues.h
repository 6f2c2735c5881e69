#pragma once
// Reading the values of command-line flags, shared by the game's and the simulator's parsers
// so both word their errors alike.
#include <charconv>
#include <string>

namespace platform {

// The whole text must be an integer of T's range.
template <class T>
bool parseInteger(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

inline bool readWholeInRange(const std::string& value, int lo, int hi, const char* what, int& out,
                             std::string& error) {
    if (!parseInteger(value, out) || out < lo || out > hi) {
        error = std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + value + "'";
        return false;
    }
    return true;
}

inline bool readNonEmpty(const std::string& value, const char* what, std::string& error) {
    if (value.empty()) error = std::string(what) + " must not be empty";
    return !value.empty();
}

} // namespace platform
