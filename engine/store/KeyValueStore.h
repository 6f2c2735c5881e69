#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class DataFolderLock;

// Typed key-value store (bool, int, float) with defaults on read.
// flush() writes a temporary file, syncs it and renames it over the old one.
// A file that cannot be parsed is moved aside (kept) and the store starts empty.
// A key holds one type: reading it as another type gives the default, and a setter of another
// type replaces the value and its type. Keys may hold any characters; values set and not flushed
// are not written by the destructor.
// A second process on the same folder reads the file but never writes it (the folder is locked
// by the first), and a file that exists but cannot be read is left as it is and never replaced.
// Once a flush has written the current keys, setting them again and flushing allocates nothing:
// a flush can come in the middle of a battle frame.
class KeyValueStore {
public:
    // Why flush() does not keep the values, if it does not.
    enum class SaveProblem {
        None,
        SecondCopy,   // another process holds the data folder
        Unlocked,     // the data folder cannot be locked, so this copy cannot tell it is alone
        Unreadable,   // the file is there but cannot be read (rights): it is not replaced
        WriteFailed,  // the last flush failed (folder missing or a file, read-only, disk full)
    };

    // Far above any real store: a larger file, or one that grows past it while being read, is
    // set aside like a damaged one without more of it being read.
    static constexpr size_t kMaxFileSize = size_t{64} << 20;

    // The store file is `directory`/"UserDefault.store". The directory is created if needed.
    explicit KeyValueStore(std::string directory);
    ~KeyValueStore();

    // The process-wide store. Its directory is the user's data folder unless
    // setSharedDirectory() was called before the first use (runtimes: --data-dir; tests).
    static KeyValueStore& shared();
    static void setSharedDirectory(const std::string& directory);
    // Drops the shared instance so the next shared() reopens from its directory (tests).
    // The object itself is reused, so references taken earlier stay valid; unflushed values
    // are discarded. setSharedDirectory() with a new directory after first use does the same.
    static void resetShared();
    static std::string defaultDirectory();

    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    float getFloatForKey(std::string_view key, float defaultValue = 0.0f) const;
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    bool hasKey(std::string_view key) const;

    // Returns false when the file could not be written; the previous file is then untouched.
    // The first failure of a run of failures is logged, and so is the save that ends it.
    bool flush();

    SaveProblem saveProblem() const { return m_problem; }
    // One line for the log and the player ("" when saving works).
    const std::string& saveProblemReason() const { return m_problemReason; }

    // The file's text for the current values, and the strict reader of such a text: false
    // (values untouched) when it is not a complete store file. Used by flush/load and fuzzing.
    std::string toText() const;
    bool loadFromText(const std::string& text);

    const std::string& filePath() const { return m_path; }
    // Where an unreadable file was moved, or "" if the last load was clean.
    const std::string& quarantinedPath() const { return m_quarantined; }

private:
    using Value = std::variant<bool, int, float>;
    // Transparent, so a key given as a view finds its entry without a string of its own.
    using Values = std::map<std::string, Value, std::less<>>;
    void setValue(std::string_view key, Value value);
    void writeText(std::string& out) const;
    void open(std::string directory);
    void load();
    bool quarantine();
    void takeLock();
    void removeStaleTemporaries() const;
    const std::string& temporaryPath();
    void setProblem(SaveProblem problem, std::string reason);
    bool refuseFlush();

    std::string m_directory;
    std::string m_path;
    std::string m_quarantined;
    bool m_pendingQuarantine = false;  // unreadable file still in place (could not be moved)
    Values m_values;
    // The last flush's text and temporary file name, kept so the next flush reuses their memory.
    std::string m_text;
    std::string m_temporary;
    std::unique_ptr<DataFolderLock> m_lock;
    SaveProblem m_problem = SaveProblem::None;
    std::string m_problemReason;
};

} // namespace engine
