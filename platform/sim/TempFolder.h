#pragma once
#include <string>

namespace platform::sim {

// A fresh folder under the system's temporary directory, removed with everything in it when
// the object goes. The simulator keeps each mission's store in one, so the player's own store
// is never opened.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tessaro-sim");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return m_path; }
    bool ok() const { return !m_path.empty(); }

private:
    std::string m_path;
};

} // namespace platform::sim
