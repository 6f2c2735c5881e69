#include "engine/assets/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <system_error>

#include "engine/base/FileAccess.h"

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

bool existsAsAnything(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 || errno == EACCES;
}

std::string sizeText(uint64_t bytes) { return std::to_string(bytes) + " bytes"; }

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

bool FileUtils::readFile(const std::string& path, size_t limit, std::string& text, std::string& failure) {
    text.clear();
    // A pipe of that name opens without blocking; it is refused below.
    Descriptor file{FileAccess::openForReading(path.c_str())};
    if (file.fd < 0) {
        failure = errno == ENOENT ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        failure = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        failure = "a folder, not a file";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        failure = "not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        failure = "too large: " + sizeText(static_cast<uint64_t>(st.st_size)) + " (the limit is " + sizeText(limit) + ")";
        return false;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = FileAccess::read(file.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = std::string("cannot be read: ") + std::strerror(errno);
            text.clear();
            return false;
        }
        if (n == 0) break;  // it shrank while being read: keep what is there
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    return true;
}

namespace {

// No limit of its own: callers that read outside data pass one to readFile.
template <class Container>
Container readWhole(const std::string& path) {
    std::string text, failure;
    if (!FileUtils::readFile(path, SIZE_MAX, text, failure)) return {};
    return Container(text.begin(), text.end());
}

} // namespace

bool FileUtils::readResource(const std::string& name, size_t limit, std::string& text, std::string& failure) const {
    text.clear();
    if (name.empty()) {
        failure = "no such file";
        return false;
    }
    std::string path = fullPathForFilename(name);
    if (!path.empty()) return readFile(path, limit, text, failure);
    if (name.front() == '/' || m_searchPaths.empty()) {
        path = name;
    } else {
        for (const std::string& dir : m_searchPaths) {
            std::string candidate = joinPath(dir, name);
            if (existsAsAnything(candidate)) {
                path = std::move(candidate);
                break;
            }
        }
    }
    if (path.empty()) {
        failure = "no such file";
        return false;
    }
    return readFile(path, limit, text, failure);
}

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
