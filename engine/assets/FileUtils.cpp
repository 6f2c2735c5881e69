#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

template <class Container>
Container readWhole(const std::string& path) {
    Container out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) out.clear();
    return out;
}

} // namespace

FileUtils& FileUtils::shared() {
    // Never destroyed, so objects torn down at exit may still hold and use it.
    static FileUtils* instance = new FileUtils;
    return *instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { m_searchPaths = std::move(paths); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), path);
    else
        m_searchPaths.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    // With no search paths, names are relative to the working directory.
    if (m_searchPaths.empty()) return isRegularFile(name) ? name : "";
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    return path.empty() ? std::string() : readWhole<std::string>(path);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    return path.empty() ? std::vector<uint8_t>() : readFileBytes(path);
}

std::vector<uint8_t> FileUtils::readFileBytes(const std::string& path) {
    if (!isRegularFile(path)) return {};
    return readWhole<std::vector<uint8_t>>(path);
}

} // namespace engine
