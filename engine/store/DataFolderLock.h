#pragma once
#include <string>

namespace engine {

// An exclusive lock on a data folder, so a second copy of the game started on the same folder
// can tell that it must not write there. Held on the folder itself, so deleting or replacing a
// file in it cannot free it, and on the lock file in it, which copies of earlier builds look
// at; the system drops both when the process ends, however it ends. Stores of one process on
// one folder share the one lock.
class DataFolderLock {
public:
    enum class State {
        Held,         // this process owns the folder
        HeldElsewhere,  // another process does
        NoFolder,     // the folder cannot be opened (missing, not a folder, no rights)
        Unavailable,  // the folder is there but refuses locks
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
    // The errno behind a lock not held (0 when it is, or when another process holds it).
    int error() const { return m_error; }

private:
    void release();

    std::string m_key;  // the folder's canonical path while held
    State m_state = State::NoFolder;
    std::string m_reason;
    int m_error = 0;
};

} // namespace engine
