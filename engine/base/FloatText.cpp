#include "engine/base/FloatText.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

// Switches this thread to the "C" locale for one conversion, so a decimal comma set by
// anyone else never reaches the files.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(cLocale() ? uselocale(cLocale()) : locale_t(nullptr)) {}
    ~CLocaleScope() {
        if (m_previous) uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t m_previous;
};

// Characters that can belong to a decimal float, "inf", "infinity" or "nan"; hexadecimal,
// which strtof also reads, stops at its 'x'.
bool decimalChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-' ||
           (c != '\0' && std::strchr("infatyINFATY", c) != nullptr);
}

bool startsWithSpaceOrPlus(char c) { return c == '+' || c == ' ' || (c >= '\t' && c <= '\r'); }

bool readsBack(const char* text, float value) { return std::strtof(text, nullptr) == value; }

// The fewest significant digits that read back to the same value.
int shortestGeneral(char (&buffer)[48], float value) {
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::isnan(value) || readsBack(buffer, value)) break;
    }
    return length;
}

} // namespace

std::from_chars_result readFloatWithStrtof(const char* first, const char* last, float& value) {
    if (first == last || startsWithSpaceOrPlus(*first)) return {first, std::errc::invalid_argument};
    const char* run = first;
    while (run != last && decimalChar(*run)) ++run;
    const std::string text(first, run);
    const CLocaleScope locale;
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

std::to_chars_result writeFloatWithSnprintf(char* first, char* last, float value) {
    const CLocaleScope locale;
    char buffer[48];
    int length = shortestGeneral(buffer, value);
    // A whole number the general form put in scientific notation ("1e+02") is no longer
    // written out in full ("100").
    char fixed[48];
    if (std::isfinite(value) && std::strstr(buffer, "e+")) {
        const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.0f", double(value));
        if (fixedLength > 0 && fixedLength <= length) {
            std::memcpy(buffer, fixed, size_t(fixedLength) + 1);
            length = fixedLength;
        }
    }
    if (length <= 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, size_t(length));
    return {first + length, std::errc()};
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result readFloat(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result writeFloat(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result readFloat(const char* first, const char* last, float& value) {
    return readFloatWithStrtof(first, last, value);
}
std::to_chars_result writeFloat(char* first, char* last, float value) {
    return writeFloatWithSnprintf(first, last, value);
}
#endif

} // namespace engine
