#include "game/data/ConfigField.h"

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/data/JsonFields.h"

namespace {

struct KeyRange {
    const char* key;
    double lo, hi;
};

// A plane has 100 hit points, the field is 480 x 800 points and a level's boss comes after two
// minutes: every range is far wider than any tuning, and keeps sums of thousands of values
// within int. Kinds and attitudes are names, not amounts: an unknown one is a miss where used.
constexpr KeyRange kRanges[] = {
    {"mAttack", 0, 10000},        // damage of one hit
    {"mHealthPoint", 0, 1000000},
    {"mScoreValue", 0, 1000000},
    {"mMoveSpeed", 0, 10000},     // points per second
    {"mMapSpeed", 0, 10000},      // points per second
    {"mBossTime", 0, 36000},      // seconds of the level clock
    {"m_fTime", 0, 36000},        // seconds of the level clock
    {"x", -10000, 10000},         // points, a few fields off the screen at most
    {"y", -10000, 10000},
};

constexpr KeyRange kAnyInt = {"", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

const KeyRange& rangeOf(const char* key) {
    for (const KeyRange& r : kRanges)
        if (std::string_view(key) == r.key) return r;
    return kAnyInt;
}

// The shortest text that reads back as `v`. Through the C library: the browser build's C++
// library has no floating-point to_chars.
std::string number(double v) {
    char text[32];
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        std::snprintf(text, sizeof text, "%.0f", v);  // a whole number as such, not 1e+04
        return text;
    }
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

// A string as the log shows it: on one line, and short.
std::string shown(std::string_view text) {
    constexpr size_t kShownBytes = 40;
    std::string out(text.substr(0, kShownBytes));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text.size() > kShownBytes ? out + "..." : out;
}

// What the value is, when it is not a number of the kind the key wants.
std::string wrongKind(const rapidjson::Value& v) {
    if (v.IsString()) return "the string \"" + shown({v.GetString(), v.GetStringLength()}) + "\", not a number";
    if (v.IsNumber()) return "the real number " + number(v.GetDouble()) + ", not a whole number";
    return "not a number";
}

bool present(const rapidjson::Value& object, const char* key) { return object.IsObject() && object.HasMember(key); }

} // namespace

std::string ConfigField::describe(const Place& place, const char* key) {
    std::string where = "document \"ConfigData\": ";
    where += place.path;
    if (place.index >= 0) {
        where += '[';
        where += std::to_string(place.index);
        where += ']';
    }
    where += ".\"";
    where += key;
    where += '"';
    return where;
}

int ConfigField::readInt(const rapidjson::Value& object, const char* key, const Place& place) {
    if (!present(object, key)) return 0;
    const rapidjson::Value& v = JsonFields::member(object, key);
    // Only a number written without fraction or exponent is whole, however large.
    if (!v.IsInt64() && !v.IsUint64()) {
        engine::Log::warning(describe(place, key) + " is " + wrongKind(v) + "; it reads as 0");
        return 0;
    }
    return static_cast<int>(clamped(place, key, v.GetDouble()));
}

float ConfigField::readNumber(const rapidjson::Value& object, const char* key, const Place& place) {
    if (!present(object, key)) return 0.0f;
    const rapidjson::Value& v = JsonFields::member(object, key);
    if (!v.IsNumber()) {
        engine::Log::warning(describe(place, key) + " is " + wrongKind(v) + "; it reads as 0");
        return 0.0f;
    }
    return static_cast<float>(clamped(place, key, v.GetDouble()));
}

double ConfigField::clamped(const Place& place, const char* key, double value) {
    const KeyRange& range = rangeOf(key);
    const double used = std::isnan(value) ? 0.0 : std::clamp(value, range.lo, range.hi);
    if (used != value)
        engine::Log::warning(describe(place, key) + " is " + number(value) + ", outside " + number(range.lo) + ".." +
                             number(range.hi) + "; it reads as " + number(used));
    return used;
}
