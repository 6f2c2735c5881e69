#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/base/Device.h"
#include "rapidjson/document.h"

// Look-ups in a text document: a root object whose members are arrays indexed from 0.
// Anything absent or of another type reads as "" (texts) or 0 (integers).
class LocalText {
public:
    // "localString" for Chinese, "localStringEng" for every other language.
    static const char* documentName(engine::LanguageType language);

    static std::string stringAt(const rapidjson::Value& root, const char* key, int index);
    static int intAt(const rapidjson::Value& root, const char* key, int index);

    // Fills the "%d" placeholders of a text with `values`, in order; "%%" gives "%".
    // Every other character, "%s" included, is copied as it stands, so a damaged text can
    // never reach printf. Placeholders beyond `values` are left as they are.
    static std::string formatInts(std::string_view text, std::initializer_list<int> values);
};
