#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class FileUtils;
}

namespace platform::sim {

// The rules a battle is flown on: 16 hex digits of the FNV-1a hash of the "ConfigData" the game
// reads (what it cannot read digests as empty, as the game then flies on no tuning at all).
// A replay names the rules it was recorded on, so one played on others says so before it flies.
class RulesDigest {
public:
    static constexpr const char* kDocument = "ConfigData";
    static constexpr size_t kDigits = 16;

    // Of the ConfigData the game finds first in `folders` (its search paths).
    static std::string of(const std::vector<std::string>& folders);
    static std::string of(const engine::FileUtils& files);
    static std::string ofText(std::string_view text);
    // Where `folders` give the game its ConfigData, "" when none does.
    static std::string whereIn(const std::vector<std::string>& folders);

    // 16 lowercase hex digits, as ofText writes them.
    static bool isDigest(const std::string& text);
};

} // namespace platform::sim
