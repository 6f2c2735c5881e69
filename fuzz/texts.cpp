// The text documents "localString" / "localStringEng": every key at every index around its
// array, and the placeholder filling of every text found.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/data/JsonFields.h"
#include "game/data/LocalText.h"

namespace {

// Each of the three "%d" filled grows by at most 9 characters; nothing else grows.
void checkFormat(const std::string& text) {
    const std::string out = LocalText::formatInts(text, {-2147483647 - 1, 0, 42});
    FUZZ_CHECK(out.size() <= text.size() + 3 * 9);
    FUZZ_CHECK(LocalText::formatInts(text, {}).size() <= text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string input = fuzz::text(data, size);
    rapidjson::Document doc;
    JsonFields::parse(input, doc);
    checkFormat(input);  // damaged texts reach the formatter as they stand

    if (!doc.IsObject()) {
        FUZZ_CHECK(LocalText::stringAt(doc, "PK_DEFAULT", 0).empty());
        return 0;
    }
    for (rapidjson::SizeType m = 0; m < doc.MemberCount(); ++m) {
        const auto& member = *(doc.MemberBegin() + m);
        // Asked for by its C name, as the game does: an inner NUL or a repeated name finds
        // another member, whose length is what bounds the look-up.
        const char* key = member.name.GetString();
        const rapidjson::Value& found = JsonFields::member(doc, key);
        const int length = found.IsArray() ? int(found.Size()) : 0;
        for (int index = -1; index <= length; ++index) {
            const std::string s = LocalText::stringAt(doc, key, index);
            const int n = LocalText::intAt(doc, key, index);
            if (index < 0 || index >= length) FUZZ_CHECK(s.empty() && n == 0);
            checkFormat(s);
        }
    }
    FUZZ_CHECK(LocalText::stringAt(doc, nullptr, 0).empty());
    return 0;
}
