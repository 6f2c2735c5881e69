#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/WindowGeometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Draws the draw list's text commands: each line goes exactly into the rectangle TextMetrics
// gives it (so what is measured headless is what shows), rendered by SDL_ttf at the size the
// line has on the output and stretched to fit. Rendered lines are cached; lines not drawn for a
// while are dropped. Needs TTF_Init(); the main thread only.
class TextRasterizer {
public:
    // Lines not drawn for this many frames lose their texture.
    static constexpr uint64_t kKeepFrames = 120;
    static constexpr size_t kMaxCached = 512;

    explicit TextRasterizer(SDL_Renderer* renderer);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    void draw(const engine::TextCommand& text, const DesignToPixels& toPixels);
    void endFrame();

    size_t cachedLines() const { return m_lines.size(); }
    // Does this text need the CJK font?
    static bool needsCjkFont(const std::string& text);
    // Font pixel size for a line drawn at `pointSize` with `verticalScale` design-to-pixel scale.
    static int pixelSizeFor(float pointSize, float verticalScale);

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
        SDL_Texture* texture = nullptr;  // null: nothing to show (blank or unrenderable)
        uint64_t lastUsed = 0;
    };

    SDL_Texture* lineTexture(const std::string& line, const std::string& font, int pixelSize);
    void evict(uint64_t olderThan);

    SDL_Renderer* m_renderer;
    bool m_software = false;
    FontLibrary m_fonts;
    std::map<Key, Entry> m_lines;
    uint64_t m_frame = 0;
};

} // namespace platform
