#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The folders depend downward only: the engine knows nothing of the game or the runtimes; the
// game's services and data (used by every game folder) know nothing of the game's screens and
// battle objects; the game reaches the runtimes only through the one header meant for it.
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(TESSARO_RESOURCES_DIR).parent_path();

struct Rule {
    const char* folder;        // where the including file is
    const char* forbidden;     // a regular expression over the included path
};

constexpr Rule kRules[] = {
    {"engine", "^(game|platform)/"},
    {"game/services", "^platform/|^game/(?!services/|data/)"},
    {"game/data", "^platform/|^game/(?!services/|data/)"},
    {"game", "^platform/(?!AppEntry\\.h$)"},
};

struct Include {
    fs::path file;
    int line;
    std::string target;
};

std::vector<Include> includesUnder(const fs::path& folder) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (std::regex_search(line, m, kInclude)) found.push_back({entry.path(), n, m[1]});
        }
    }
    return found;
}

bool forbidden(const std::string& target, const char* pattern) {
    return std::regex_search(target, std::regex(pattern));
}

TEST(IncludeDirection, RulesThemselvesTellUpFromDown) {
    EXPECT_TRUE(forbidden("game/menus/CMainUILayer.h", kRules[1].forbidden));
    EXPECT_TRUE(forbidden("game/app/AppDelegate.h", kRules[2].forbidden));
    EXPECT_TRUE(forbidden("platform/host/DesktopHostBridge.h", kRules[1].forbidden));
    EXPECT_FALSE(forbidden("game/data/CGlobalData.h", kRules[1].forbidden));
    EXPECT_FALSE(forbidden("game/services/Music.h", kRules[2].forbidden));
    EXPECT_FALSE(forbidden("platform/AppEntry.h", kRules[3].forbidden));
    EXPECT_TRUE(forbidden("platform/desktop/DesktopRuntime.h", kRules[3].forbidden));
    EXPECT_TRUE(forbidden("game/battle/CGameLayer.h", kRules[0].forbidden));
}

TEST(IncludeDirection, NoFolderIncludesUpward) {
    ASSERT_TRUE(fs::is_directory(kSource / "game" / "services")) << kSource;
    size_t checked = 0;
    for (const Rule& rule : kRules) {
        for (const Include& inc : includesUnder(kSource / rule.folder)) {
            ++checked;
            EXPECT_FALSE(forbidden(inc.target, rule.forbidden))
                << fs::relative(inc.file, kSource).string() << ":" << inc.line << " includes \"" << inc.target
                << "\", above " << rule.folder << "/";
        }
    }
    EXPECT_GT(checked, 100u) << "the source tree was not where the test looked";
}

} // namespace
