#pragma once
#include <set>
#include <string>
#include <vector>

namespace checkassets {

// What an art pack folder holds: its files (by path relative to the folder, "UI/UI.png") and
// the sprite frames of every frame list in it.
class AssetIndex {
public:
    static AssetIndex load(const std::string& folder);

    bool exists() const { return m_exists; }
    bool has(const std::string& name) const { return m_frames.count(name) != 0 || m_files.count(name) != 0; }
    const std::set<std::string>& frames() const { return m_frames; }
    const std::set<std::string>& files() const { return m_files; }
    // Frame lists that do not parse or whose texture file is missing.
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    void readFrameList(const std::string& folder, const std::string& relative);

    bool m_exists = false;
    std::set<std::string> m_frames;
    std::set<std::string> m_files;
    std::vector<std::string> m_problems;
};

} // namespace checkassets
