#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Arithmetic on values that may come from a damaged document or store: never overflow,
// never convert an out-of-range real to int.

inline int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int saturatingAdd(int a, int b) { return clampToInt(int64_t{a} + int64_t{b}); }
inline int saturatingSub(int a, int b) { return clampToInt(int64_t{a} - int64_t{b}); }
inline int saturatingMul(int a, int b) { return clampToInt(int64_t{a} * int64_t{b}); }

// Truncates toward zero; NaN gives 0 and values beyond int saturate.
inline int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Narrows to float, saturating at the float range (a document may hold 1e300).
inline float clampToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}
