#pragma once
// Our "ConfigData" with every number set to one limit, as a hand edit might leave it.
#include <string>

#include "engine/assets/FileUtils.h"
#include "game/data/JsonFields.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace extremeconfig {

struct Limits {
    const char* name;
    int whole;    // every integer of the document
    double real;  // every real of the document
};

// Each member of `object`, to change. By index: clang finds rapidjson's != of two mutable member
// iterators ambiguous in C++20.
template <class Fn>
void forEachMember(rapidjson::Value& object, Fn fn) {
    for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) fn(*(object.MemberBegin() + i));
}

inline void setEveryNumber(rapidjson::Value& v, const Limits& limits) {
    if (v.IsObject()) {
        forEachMember(v, [&](auto& member) { setEveryNumber(member.value, limits); });
    } else if (v.IsArray()) {
        for (auto& element : v.GetArray()) setEveryNumber(element, limits);
    } else if (v.IsInt()) {
        v.SetInt(limits.whole);
    } else if (v.IsNumber()) {
        v.SetDouble(limits.real);
    }
}

inline std::string text(const rapidjson::Document& doc) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

// Our document, parsed, with every number at `limits`; `edit` changes it further.
template <typename Edit>
std::string document(const Limits& limits, Edit edit) {
    std::string source, failure;
    engine::FileUtils::readFile(std::string(TESSARO_RESOURCES_DIR) + "/ConfigData", 1 << 20, source, failure);
    rapidjson::Document doc;
    JsonFields::parse(source, doc);
    if (!doc.IsObject()) return {};
    setEveryNumber(doc, limits);
    edit(doc);
    return text(doc);
}

} // namespace extremeconfig
