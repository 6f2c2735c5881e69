#pragma once
// The floating-point std::from_chars and std::to_chars that the web tool chain's C++ library
// lacks, for the web build only (forced in by web-deps.cmake). Same contract as the standard
// ones for what our readers and writers use: decimal text in the "C" locale, no leading space
// or '+', the shortest text that reads back to the same value.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tessaro_charconv {

inline bool decimalChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-' ||
           std::strchr("infatyINFATY", c) != nullptr;
}

template <class T, class Parse>
std::from_chars_result parse(const char* first, const char* last, T& value, Parse strto) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    char buffer[128];
    size_t n = 0;
    while (first + n < last && n + 1 < sizeof buffer && decimalChar(first[n])) {
        buffer[n] = first[n];
        ++n;
    }
    buffer[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const T parsed = strto(buffer, &end);
    if (end == buffer) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {first + (end - buffer), std::errc::result_out_of_range};
    value = parsed;
    return {first + (end - buffer), std::errc()};
}

template <class T, class Parse>
std::to_chars_result format(char* first, char* last, T value, int maxDigits, Parse strto) {
    char buffer[64];
    int length = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::isnan(value) || strto(buffer, nullptr) == value) break;
    }
    if (length <= 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, size_t(length));
    return {first + length, std::errc()};
}

} // namespace tessaro_charconv

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tessaro_charconv::parse(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tessaro_charconv::parse(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return tessaro_charconv::format(first, last, value, 9, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tessaro_charconv::format(first, last, value, 17, [](const char* s, char** e) { return std::strtod(s, e); });
}

} // namespace std
