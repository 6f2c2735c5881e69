#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Locks this process holds, by canonical folder: a lock on a second open of the same file
// would refuse this process itself.
struct HeldLock {
    int folderFd = -1;
    int fileFd = -1;  // -1 when the lock file cannot be made: the folder's lock is what counts
    int users = 0;
};

// 0, or the errno of a failed non-blocking exclusive lock of `fd`.
int lockNow(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

void closeOpen(int fd) {
    if (fd >= 0) ::close(fd);
}

std::mutex& registryMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::map<std::string, HeldLock>& registry() {
    static auto* held = new std::map<std::string, HeldLock>;
    return *held;
}

std::string canonicalFolder(const std::string& directory) {
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(directory.empty() ? fs::path(".") : fs::path(directory), ec);
    return ec ? directory : path.string();
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& directory) {
    const std::string key = canonicalFolder(directory);
    std::lock_guard<std::mutex> guard(registryMutex());
    auto& held = registry();
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.users;
        m_key = key;
        m_state = State::Held;
        return;
    }
    const int folderFd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        m_error = errno;
        m_state = State::NoFolder;
        m_reason = "the data folder \"" + key + "\" cannot be opened: " + std::strerror(m_error);
        return;
    }
    int error = lockNow(folderFd);
    int fileFd = -1;
    if (error == 0) {
        const std::string file = (fs::path(key) / kFileName).string();
        fileFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fileFd >= 0 && lockNow(fileFd) == EWOULDBLOCK) error = EWOULDBLOCK;
    }
    if (error != 0) {
        closeOpen(fileFd);
        ::close(folderFd);
        if (error == EWOULDBLOCK) {
            m_state = State::HeldElsewhere;
            m_reason = "another copy of the game is using the data folder \"" + key + "\"";
        } else {
            m_error = error;
            m_state = State::Unavailable;
            m_reason = "the data folder \"" + key + "\" cannot be locked: " + std::strerror(error);
        }
        return;
    }
    held[key] = HeldLock{folderFd, fileFd, 1};
    m_key = key;
    m_state = State::Held;
}

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
    if (m_state != State::Held) return;
    std::lock_guard<std::mutex> guard(registryMutex());
    auto& held = registry();
    auto it = held.find(m_key);
    if (it != held.end() && --it->second.users == 0) {
        closeOpen(it->second.fileFd);
        ::close(it->second.folderFd);
        held.erase(it);
    }
    m_state = State::NoFolder;
}

} // namespace engine
