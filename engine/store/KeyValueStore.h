#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

// Typed key-value store (bool, int, float) with defaults on read.
// flush() writes a temporary file, syncs it and renames it over the old one.
// A file that cannot be parsed is moved aside (kept) and the store starts empty.
// A key holds one type: reading it as another type gives the default, and a setter of another
// type replaces the value and its type. Keys may hold any characters; values set and not flushed
// are not written by the destructor.
class KeyValueStore {
public:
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

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    bool hasKey(const std::string& key) const;

    // Returns false when the file could not be written; the previous file is then untouched.
    bool flush();

    // The file's text for the current values, and the strict reader of such a text: false
    // (values untouched) when it is not a complete store file. Used by flush/load and fuzzing.
    std::string toText() const;
    bool loadFromText(const std::string& text);

    const std::string& filePath() const { return m_path; }
    // Where an unreadable file was moved, or "" if the last load was clean.
    const std::string& quarantinedPath() const { return m_quarantined; }

private:
    using Value = std::variant<bool, int, float>;
    void open(std::string directory);
    void load();
    bool quarantine();

    std::string m_directory;
    std::string m_path;
    std::string m_quarantined;
    bool m_pendingQuarantine = false;  // unreadable file still in place (could not be moved)
    std::map<std::string, Value> m_values;
};

} // namespace engine
