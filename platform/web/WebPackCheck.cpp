#include "platform/web/WebPackCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {

std::string WebPackCheck::check(const std::string& root, const std::string& listName) {
    namespace fs = std::filesystem;
    std::ifstream list(fs::path(root) / listName);
    if (!list) return "the game's data file did not load (no file list in it)";
    std::string line;
    int files = 0;
    while (std::getline(list, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        unsigned long long size = 0;
        std::string path;
        if (!(fields >> size) || !std::getline(fields >> std::ws, path) || path.empty())
            return "the game's data file is damaged (its file list is unreadable)";
        std::error_code ec;
        const auto actual = fs::file_size(fs::path(root) / path, ec);
        if (ec) return "the game's data file is incomplete: " + path + " is missing";
        if (actual != size) return "the game's data file is damaged: " + path + " has the wrong size";
        ++files;
    }
    if (files == 0) return "the game's data file is damaged (its file list is empty)";
    return "";
}

std::string WebPackCheck::checkAll(const std::string& root) {
    namespace fs = std::filesystem;
    if (std::string problem = check(root); !problem.empty()) return problem;
    std::vector<std::string> lists;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pack-") && name.ends_with(".list")) lists.push_back(name);
    }
    std::sort(lists.begin(), lists.end());
    for (const std::string& list : lists)
        if (std::string problem = check(root, list); !problem.empty()) return problem;
    return "";
}

} // namespace platform
