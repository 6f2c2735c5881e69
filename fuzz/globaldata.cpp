// The whole construction of the global data over a stored file and the three documents,
// then the calls a session makes on what they held. The input is the four texts in the order
// store file, "ConfigData", "localString", "localStringEng", separated by kSeparator; an odd
// input length starts in Chinese.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/CGlobalData.h"
#include "game/data/GameKinds.h"
#include "game/data/ProgressStore.h"

namespace {

constexpr std::string_view kSeparator = "\n#--\n";
constexpr const char* kDocuments[] = {"ConfigData", "localString", "localStringEng"};

std::vector<std::string_view> split(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 3) {
        const size_t at = input.find(kSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(input);
    parts.resize(4);
    return parts;
}

void exerciseCatalogue(CGlobalData& data) {
    for (int kind = -1; kind <= kEnemyKindCount; ++kind) (void)data.getDataByKind(static_cast<ENEMY_KINDS>(kind));
    for (int kind = -1; kind <= kArmyKindCount; ++kind) (void)data.getDataByKind(static_cast<ARMY_KINDS>(kind));
    for (int kind = -1; kind <= kPlayerKindCount; ++kind) {
        const auto plane = static_cast<PLAYER_KINDS>(kind);
        (void)data.getDataByKind(plane);
        (void)data.getPlayerKindName(plane);
        (void)data.getPlayerKindUnlockDes(plane);
        (void)data.getPlayerInfo(plane, kind);
    }
    for (unsigned plane = 0; plane <= unsigned(kPlayerKindCount); ++plane) data.setSelectedPlayerID(plane);
}

void exerciseLevels(CGlobalData& data) {
    for (int level = -1; level <= kLevelCount + 1; ++level) {
        for (const FLY_DATA& e : data.getLevelPlaneData(level)) FUZZ_CHECK(!std::isnan(e.m_fTime));
        for (const LAND_DATA& e : data.getLevelLandData(level)) FUZZ_CHECK(!std::isnan(e.m_fTime));
    }
    for (unsigned index = 0; index <= unsigned(kLevelCount); ++index) {
        data.setLevelID(index);
        (void)data.getDataByKind(EK_ARMOR);
    }
}

// A won level and its reward, as the results panel runs it.
void exerciseRewards(CGlobalData& data) {
    data.resetLevelScore();
    data.addAirScore(EK_DEFAULT);
    data.addDesAirScore(EK_DEFAULT);
    data.addScore(1000);
    data.m_bLevelPassed = true;
    for (int level = 0; level <= 9; ++level) {
        data.countCurLevelReward(level);
        data.convertAllRewardScore();
        data.setRewardByLevel(level);
    }
    data.saveFighterConfigure();
    data.setOption();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static fuzz::ScratchDir scratch;
    const std::string input = fuzz::text(data, size);
    const auto parts = split(input);

    const std::string storeDir = scratch.fresh("store");
    const std::string resourceDir = scratch.fresh("res");
    const std::string storeFile = storeDir + "/UserDefault.store";
    if (!parts[0].empty()) fuzz::ScratchDir::write(storeFile, parts[0]);
    for (int i = 0; i < 3; ++i)
        if (!parts[i + 1].empty()) fuzz::ScratchDir::write(resourceDir + "/" + kDocuments[i], parts[i + 1]);

    engine::Device::setLanguageOverride(size % 2 ? engine::LanguageType::Chinese : engine::LanguageType::English);
    engine::Random::shared().setSeed(1);
    // Built over its own store and files, not the process-wide ones: everything it makes is
    // gone at the end of the input, so any leak is a real one.
    engine::KeyValueStore store(storeDir);
    engine::FileUtils files;
    files.setSearchPaths({resourceDir});
    CGlobalData global(store, files);

    // A store that did not read is kept aside byte for byte, and a clean store replaces it.
    const std::string& quarantined = store.quarantinedPath();
    if (!quarantined.empty()) {
        FUZZ_CHECK(std::filesystem::exists(quarantined));
        FUZZ_CHECK(std::filesystem::file_size(quarantined) == parts[0].size());
    }
    {
        engine::KeyValueStore reopened(storeDir);
        FUZZ_CHECK(reopened.quarantinedPath().empty());
        FUZZ_CHECK(reopened.getBoolForKey(ProgressStore::kIsExisted));
    }

    exerciseCatalogue(global);
    exerciseLevels(global);
    exerciseRewards(global);

    // The recording audio backend keeps every cue; dropped so each input starts level.
    if (auto* recording = engine::AudioEngine::shared().recording())
        std::vector<engine::RecordingAudioBackend::Call>().swap(recording->calls);
    return 0;
}
