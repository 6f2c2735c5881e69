#include "game/enemies/PictureName.h"

#include <charconv>

PictureName& PictureName::text(std::string_view part) {
    for (char c : part) put(c);
    return *this;
}

PictureName& PictureName::number(int value, int width) {
    // The magnitude as an unsigned value, so the lowest int has one too.
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        put('-');
        --width;
        magnitude = 0u - magnitude;
    }
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    for (auto count = written - digits; count < width; ++count) put('0');
    for (const char* d = digits; d != written; ++d) put(*d);
    return *this;
}
