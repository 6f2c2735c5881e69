#include "platform/web/WebPackCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

std::string WebPackCheck::check(const std::string& root) {
    namespace fs = std::filesystem;
    std::ifstream list(fs::path(root) / kListName);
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

} // namespace platform
