#include "platform/headless/DataPlaces.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

#ifndef TESSARO_SHARE_FROM_PROGRAM
#define TESSARO_SHARE_FROM_PROGRAM "../share/tessaro"
#endif

std::string DataPlaces::shareFromProgram() { return TESSARO_SHARE_FROM_PROGRAM; }

std::optional<DataPlaces::Folders> DataPlaces::parseBuildPaths(const std::string& text) {
    Folders folders;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "assets") folders.assets = value;
        if (key == "resources") folders.resources = value;
    }
    if (folders.assets.empty() || folders.resources.empty()) return std::nullopt;
    return folders;
}

std::string DataPlaces::programFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

DataPlaces::Folders DataPlaces::find(const std::string& folder) {
    if (folder.empty()) return {"assets", "resources"};
    std::ifstream paths(fs::path(folder) / kBuildPathsFile);
    if (paths) {
        std::stringstream text;
        text << paths.rdbuf();
        if (std::optional<Folders> build = parseBuildPaths(text.str())) return *build;
    }
    const fs::path share = (fs::path(folder) / shareFromProgram()).lexically_normal();
    return {(share / "assets").string(), (share / "resources").string()};
}

DataPlaces::Folders DataPlaces::find() { return find(programFolder()); }

} // namespace platform
