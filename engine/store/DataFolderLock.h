#pragma once
#include <string>

namespace engine {

// An exclusive lock on a data folder, so a second copy of the game started on the same folder
// can tell that it must not write there. Held through a lock file in the folder; the system
// drops it when the process ends, however it ends. Stores of one process on one folder share
// the one lock.
class DataFolderLock {
public:
    enum class State {
        Held,         // this process owns the folder
        HeldElsewhere,  // another process does
        Unavailable,  // no lock file can be made there (missing rights, not a folder)
    };

    static constexpr const char* kFileName = "UserDefault.lock";

    DataFolderLock() = default;
    explicit DataFolderLock(const std::string& directory);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return m_state; }
    // Why the lock is not held ("" when it is).
    const std::string& reason() const { return m_reason; }

private:
    void release();

    std::string m_key;  // the folder's canonical path while held
    State m_state = State::Unavailable;
    std::string m_reason;
};

} // namespace engine
