#include "game/data/JsonFields.h"

#include "rapidjson/error/en.h"

namespace {
const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}
} // namespace

bool JsonFields::parse(const std::string& text, rapidjson::Document& doc) {
    std::string failure;
    return parse(text, doc, failure);
}

bool JsonFields::parse(const std::string& text, rapidjson::Document& doc, std::string& failure) {
    // Iterative parsing: a deeply nested document must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        failure = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " (at byte " +
                  std::to_string(doc.GetErrorOffset()) + ")";
    } else if (!doc.IsObject()) {
        failure = "its root is not an object";
    } else {
        return true;
    }
    doc.SetNull();
    return false;
}

const rapidjson::Value& JsonFields::member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject() || key == nullptr) return nullValue();
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullValue() : it->value;
}

bool JsonFields::getBool(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value& v = member(object, key);
    return v.IsBool() && v.GetBool();
}

const rapidjson::Value* JsonFields::getArray(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value& v = member(object, key);
    return v.IsArray() ? &v : nullptr;
}
