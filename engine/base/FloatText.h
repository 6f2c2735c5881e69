#pragma once
// A float to and from decimal text in the "C" locale, as the store file and frame lists write
// them: the contract of std::from_chars and std::to_chars (no leading space or '+', the shortest
// text that reads back to the same value). Emscripten's C++ library has those two only for
// integers, so there the C library's strtof and snprintf stand in.
#include <charconv>

namespace engine {

std::from_chars_result readFloat(const char* first, const char* last, float& value);
std::to_chars_result writeFloat(char* first, char* last, float value);

// The C library's route, built everywhere so the native tests hold it to the standard one.
std::from_chars_result readFloatWithStrtof(const char* first, const char* last, float& value);
std::to_chars_result writeFloatWithSnprintf(char* first, char* last, float value);

} // namespace engine
