#include "platform/sim/FlightDocuments.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "game/data/CGlobalData.h"
#include "platform/headless/EngineSetup.h"
#include "platform/sim/ConfigCheck.h"
#include "platform/sim/RulesDigest.h"

namespace platform::sim {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTextDocuments[] = {"localString", "localStringEng"};

} // namespace

FlightDocuments::FlightDocuments() : m_dir(EngineSetup::resourcesDir()) {}

bool FlightDocuments::prepare(const std::string& config, const std::vector<int>& levels, std::string& error) {
    const std::string path = config.empty() ? (fs::path(m_dir) / RulesDigest::kDocument).string() : config;
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readFile(path, CGlobalData::kMaxDocumentBytes, text, failure)) {
        error = "cannot read the ConfigData '" + path + "': " + failure;
        return false;
    }
    for (int level : levels) {
        if (auto problem = ConfigCheck::problem(text, level)) {
            error = path + ": " + *problem;
            return false;
        }
    }
    m_rules = RulesDigest::ofText(text);
    if (config.empty()) return true;

    // The game reads its documents by name from one folder: ours, with the ConfigData swapped.
    m_copy = std::make_unique<TempFolder>("tessaro-sim-config");
    std::error_code ec;
    bool copied = m_copy->ok();
    for (const char* name : kTextDocuments)
        copied = copied && fs::copy_file(fs::path(m_dir) / name, fs::path(m_copy->path()) / name, ec);
    // The text checked above is the text flown, whatever happens to the file meanwhile.
    if (copied) {
        std::ofstream copy(fs::path(m_copy->path()) / RulesDigest::kDocument, std::ios::binary);
        copied = static_cast<bool>(copy << text) && static_cast<bool>(copy.flush());
    }
    if (!copied) {
        error = "cannot prepare a documents folder for '" + path + "'";
        return false;
    }
    m_dir = m_copy->path();
    return true;
}

} // namespace platform::sim
