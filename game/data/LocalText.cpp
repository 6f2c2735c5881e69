#include "game/data/LocalText.h"

#include "game/data/JsonFields.h"

namespace {

const rapidjson::Value* elementAt(const rapidjson::Value& root, const char* key, int index) {
    const rapidjson::Value* array = JsonFields::getArray(root, key);
    if (array == nullptr || index < 0 || static_cast<rapidjson::SizeType>(index) >= array->Size()) return nullptr;
    return &(*array)[static_cast<rapidjson::SizeType>(index)];
}

} // namespace

const char* LocalText::documentName(engine::LanguageType language) {
    return language == engine::LanguageType::Chinese ? "localString" : "localStringEng";
}

std::string LocalText::stringAt(const rapidjson::Value& root, const char* key, int index) {
    const rapidjson::Value* v = elementAt(root, key, index);
    if (v == nullptr || !v->IsString()) return {};
    return {v->GetString(), v->GetStringLength()};
}

int LocalText::intAt(const rapidjson::Value& root, const char* key, int index) {
    const rapidjson::Value* v = elementAt(root, key, index);
    return v != nullptr && v->IsInt() ? v->GetInt() : 0;
}

std::string LocalText::formatInts(std::string_view text, std::initializer_list<int> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char c = text[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (c == 'd' && next != values.end()) {
                out += std::to_string(*next++);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
