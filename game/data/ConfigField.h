#pragma once
#include <string>
#include <string_view>

#include "rapidjson/document.h"

// The numbers of "ConfigData", each read within the range its meaning allows, from one table
// of keys. A number outside the range reads as the nearest end of it; a key that holds another
// kind of value (a number written as a string, a real where a whole number is wanted) reads
// as 0. Either is said in one log line naming the document, the place and the key.
class ConfigField {
public:
    // Where a value sits in the document, for the log: `path` ("ENEMY_KINDS"."EK_PLANE02"),
    // then `[index]` when the place is an element of an array.
    struct Place {
        std::string_view path;
        int index = -1;
    };

    static int readInt(const rapidjson::Value& object, const char* key, const Place& place);
    static float readNumber(const rapidjson::Value& object, const char* key, const Place& place);

private:
    static std::string describe(const Place& place, const char* key);
    // `value` within the key's range, said in the log when it was not.
    static double clamped(const Place& place, const char* key, double value);
};
