#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace platform {

// Lines of system-font text as WebGL textures, drawn by the browser's canvas text (its own
// fonts, Chinese included) in white, to be tinted and stretched into the box TextMetrics gives
// each line, as on the desktop. Lines not drawn for a while are dropped. Main thread only, with
// the backend's GL context current.
class WebTextCache {
public:
    static constexpr uint64_t kKeepFrames = 120;

    WebTextCache() = default;
    ~WebTextCache();
    WebTextCache(const WebTextCache&) = delete;
    WebTextCache& operator=(const WebTextCache&) = delete;

    // The GL texture of one line (0: nothing to show).
    unsigned line(const std::string& text, const std::string& font, int pixelSize);
    void endFrame();
    size_t cachedLines() const { return m_lines.size(); }

private:
    struct Key {
        std::string text;
        std::string font;
        int pixelSize;
        bool operator<(const Key& o) const {
            return std::tie(pixelSize, text, font) < std::tie(o.pixelSize, o.text, o.font);
        }
    };
    struct Entry {
        unsigned texture = 0;
        uint64_t lastUsed = 0;
    };
    static unsigned rasterize(const std::string& text, const std::string& font, int pixelSize);

    std::map<Key, Entry> m_lines;
    uint64_t m_frame = 0;
};

} // namespace platform
