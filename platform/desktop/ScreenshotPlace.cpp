#include "platform/desktop/ScreenshotPlace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kKey = "XDG_PICTURES_DIR=";

std::string expandHome(std::string path, const std::string& home) {
    if (path.rfind("$HOME", 0) == 0) path = home + path.substr(5);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string fromUserDirs(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kKey, 0) != 0) continue;
        std::string value = line.substr(std::char_traits<char>::length(kKey));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string ScreenshotPlace::picturesFolder(const char* environment, const std::string& userDirs, const std::string& home) {
    std::string named = environment && *environment ? environment : fromUserDirs(userDirs);
    if (named.empty()) return "";
    named = expandHome(named, home);
    if (named.front() != '/' || named == expandHome(home, home)) return "";
    return named;
}

std::string ScreenshotPlace::folder(const std::string& dataFolder) {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv ? homeEnv : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path configDir = config && *config == '/' ? std::filesystem::path(config)
                                                                      : std::filesystem::path(home) / ".config";
    const std::string pictures =
        picturesFolder(std::getenv("XDG_PICTURES_DIR"), readFile(configDir / "user-dirs.dirs"), home);
    std::error_code ec;
    if (!pictures.empty() && std::filesystem::is_directory(pictures, ec)) return pictures;
    std::filesystem::create_directories(dataFolder, ec);
    return dataFolder;
}

std::string ScreenshotPlace::freeName(const std::string& folder, const std::string& stamp) {
    std::error_code ec;
    const std::filesystem::path base(folder);
    std::filesystem::path name = base / ("tessaro-" + stamp + ".png");
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base / ("tessaro-" + stamp + "-" + std::to_string(n) + ".png");
    return name.string();
}

} // namespace platform
