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
    int fd = -1;
    int users = 0;
};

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
    const std::string file = (fs::path(key) / kFileName).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_reason = "no lock file can be made in \"" + key + "\": " + std::strerror(errno);
        return;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            m_state = State::HeldElsewhere;
            m_reason = "another copy of the game is using the data folder \"" + key + "\"";
        } else {
            m_reason = "the data folder \"" + key + "\" cannot be locked: " + std::strerror(error);
        }
        return;
    }
    held[key] = HeldLock{fd, 1};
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
        ::close(it->second.fd);
        held.erase(it);
    }
    m_state = State::Unavailable;
}

} // namespace engine
