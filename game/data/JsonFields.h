#pragma once
#include <string>

#include "rapidjson/document.h"

// Typed reads from our JSON documents. Every read checks the type first: a key that is
// absent or holds another type reads as false or an empty object, so a damaged document can
// never trip the reader's assertions. Numbers go through ConfigField, which knows their ranges.
class JsonFields {
public:
    // Parses `text`; a text that does not parse, or whose root is not an object, leaves
    // `doc` empty (null). Returns whether `doc` now holds an object.
    static bool parse(const std::string& text, rapidjson::Document& doc);
    // Same; when it returns false, `failure` says why in a few words.
    static bool parse(const std::string& text, rapidjson::Document& doc, std::string& failure);

    // The member `key` of `object`, or a null value when `object` is not an object or
    // lacks the key. A null value behaves as an object whose keys are all missing.
    static const rapidjson::Value& member(const rapidjson::Value& object, const char* key);

    static bool getBool(const rapidjson::Value& object, const char* key);
    // The member as an array, or null when it is absent or of another type.
    static const rapidjson::Value* getArray(const rapidjson::Value& object, const char* key);
};
