#include "platform/sim/RulesDigest.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/base/Fnv1a.h"
#include "game/data/CGlobalData.h"

namespace platform::sim {

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

engine::FileUtils filesOver(const std::vector<std::string>& folders) {
    engine::FileUtils files;
    files.setSearchPaths(folders);
    return files;
}
} // namespace

std::string RulesDigest::of(const std::vector<std::string>& folders) { return of(filesOver(folders)); }

std::string RulesDigest::of(const engine::FileUtils& files) {
    std::string text;
    std::string failure;
    // The same reading, with the same cap, as the game's own.
    if (!files.readResource(kDocument, CGlobalData::kMaxDocumentBytes, text, failure)) text.clear();
    return ofText(text);
}

std::string RulesDigest::ofText(std::string_view text) {
    const uint64_t hash = engine::Fnv1a::hash(text);
    std::string digits(kDigits, '0');
    for (size_t i = 0; i < kDigits; ++i) digits[i] = kHexDigits[(hash >> (4 * (kDigits - 1 - i))) & 15];
    return digits;
}

std::string RulesDigest::whereIn(const std::vector<std::string>& folders) {
    return filesOver(folders).fullPathForFilename(kDocument);
}

bool RulesDigest::isDigest(const std::string& text) {
    return text.size() == kDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace platform::sim
