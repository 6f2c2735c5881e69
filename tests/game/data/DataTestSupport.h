#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/CGlobalData.h"
#include "game/data/LocalDate.h"

// A folder of its own for every test: ctest runs test cases in parallel processes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(m_path + "/" + name, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::string m_path;
};

inline std::string fixturesDir(const std::string& name) {
    return std::string(TESSARO_FIXTURES_DIR) + "/game/" + name;
}

// Builds CGlobalData over a private store and resource folder, English, seeded generator.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::setLanguageOverride(engine::LanguageType::English);
        engine::Random::shared().setSeed(20240601);
        LocalDate::clearTodayOverride();
    }
    void TearDown() override {
        engine::Device::clearLanguageOverride();
        LocalDate::clearTodayOverride();
    }

    CGlobalData* build(const std::string& resourceDir) { return CGlobalData::resetForTests(m_store->path(), resourceDir); }
    CGlobalData* buildWithConfig(const std::string& config) {
        m_resources.write("ConfigData", config);
        return build(m_resources.path());
    }
    CGlobalData* buildTuned() { return build(fixturesDir("tuned")); }

    // The store as a later run would read it from the folder.
    engine::KeyValueStore reopenStore() const { return engine::KeyValueStore(m_store->path()); }
    // Starts the next build from an empty store, as on a new device.
    void newStore() { m_store = std::make_unique<TempDir>(); }

    std::unique_ptr<TempDir> m_store = std::make_unique<TempDir>();
    TempDir m_resources;
};
