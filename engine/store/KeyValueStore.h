#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

// Typed key-value store (bool, int, float) with defaults on read.
// flush() writes a temporary file, syncs it and renames it over the old one.
// A file that cannot be parsed is moved aside (kept) and the store starts empty.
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

    const std::string& filePath() const { return m_path; }
    // Where an unreadable file was moved, or "" if the last load was clean.
    const std::string& quarantinedPath() const { return m_quarantined; }

private:
    using Value = std::variant<bool, int, float>;
    void load();

    std::string m_directory;
    std::string m_path;
    std::string m_quarantined;
    std::map<std::string, Value> m_values;
};

} // namespace engine
