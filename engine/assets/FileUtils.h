#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Resource access by name through an ordered list of search paths.
// A missing file reads as empty; nothing throws.
class FileUtils {
public:
    static FileUtils& shared();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    // Full path of the first search path holding `name`, or "" when none does.
    // Absolute names are taken as they are.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Reads `path` exactly as given (no search); empty when unreadable. Touches no shared
    // state, so the texture loader thread may call it.
    static std::vector<uint8_t> readFileBytes(const std::string& path);

    // Reads `path` whole, in one go, refusing files above `limit` bytes before reading any.
    // False with a one-line reason ("no such file", "a folder, not a file", "cannot be read:
    // Permission denied", "too large: ...") when it cannot.
    static bool readFile(const std::string& path, size_t limit, std::string& text, std::string& failure);
    // The same for `name` through the search paths: the first regular file, else the first
    // thing of that name at all, so a folder in the way is reported as such, not as missing.
    bool readResource(const std::string& name, size_t limit, std::string& text, std::string& failure) const;

private:
    std::vector<std::string> m_searchPaths;
};

} // namespace engine
