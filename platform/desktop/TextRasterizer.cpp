/*
 * Draws text commands as textured quads, one for each line that TextMetrics places. draw() works
 * out the font's pixel size from the text's scale on the output, and lineTexture() finds or
 * renders the line in a cache keyed by text, font and size. endFrame() has to run once per frame:
 * it advances the frame counter by which lines age and then drops old ones. The textures belong to
 * the renderer, so this object must go before it.
 */
#include "platform/desktop/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/TextMetrics.h"
#include "platform/desktop/QuadCopy.h"

namespace platform {

namespace {
constexpr int kMaxPixelSize = 400;
} // namespace

TextRasterizer::TextRasterizer(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextRasterizer::~TextRasterizer() { evict(UINT64_MAX); }

// One wide character is enough to switch the whole line to the CJK font.
bool TextRasterizer::needsCjkFont(const std::string& text) {
    for (char32_t c : engine::TextMetrics::decodeUtf8(text))
        if (engine::TextMetrics::isWide(c)) return true;
    return false;
}

int TextRasterizer::pixelSizeFor(float pointSize, float verticalScale) {
    const float px = pointSize * verticalScale;
    // Written so that NaN also lands here and gives 0, which draw() takes as nothing to show. A
    // positive size below 1 becomes 1.
    if (!(px >= 1)) return px > 0 ? 1 : 0;
    // Small sizes exact; larger ones in steps of 4 so scaling animations reuse their textures.
    const int n = int(std::lround(px));
    // Rounds to the nearest multiple of 4: 33 gives 32, 34 gives 36 and 37 gives 36.
    const int size = n <= 32 ? n : (n + 2) / 4 * 4;
    return std::min(size, kMaxPixelSize);
}

// A line that cannot be rendered is cached as null, so it is not tried again on every frame while
// it stays in use.
SDL_Texture* TextRasterizer::lineTexture(const std::string& line, const std::string& font, int pixelSize) {
    Key key{line, font, pixelSize};
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        Entry entry;
        if (TTF_Font* face = m_fonts.font(font, needsCjkFont(line), pixelSize)) {
            // Rendered in white and tinted when drawn, so the colour is not part of the key and a
            // fading label keeps its texture.
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
                SDL_FreeSurface(surface);
            }
        }
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        it = m_lines.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.texture;
}

void TextRasterizer::draw(const engine::TextCommand& text, const DesignToPixels& toPixels) {
    if (text.text.empty() || text.color.a == 0) return;
    const engine::AffineTransform& t = text.transform;
    // How tall one point of this text is on the output.
    const float verticalScale = std::sqrt(t.c * t.c + t.d * t.d) * toPixels.sy;
    const int pixelSize = pixelSizeFor(text.fontSize, verticalScale);
    if (pixelSize <= 0) return;

    const SDL_Color color{text.color.r, text.color.g, text.color.b, text.color.a};
    for (const auto& placed : engine::TextMetrics::placeLines(text.text, text.fontSize, text.box, text.hAlign,
                                                              text.vAlign)) {
        if (placed.text.empty() || placed.rect.size.width <= 0) continue;
        SDL_Texture* texture = lineTexture(placed.text, text.fontName, pixelSize);
        if (!texture) continue;
        const engine::Rect& r = placed.rect;
        const engine::Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                                         {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
        // Corners start at the lowest y, the bottom in design coordinates, while a texture's v
        // runs downwards; hence v is 1 first.
        static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        SDL_FPoint px[4];
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 p = toPixels.apply(t.apply(corners[i]));
            px[i] = {p.x, p.y};
            v[i] = SDL_Vertex{px[i], color, kUv[i]};
        }
        // Without an exact copy the line is drawn as two triangles.
        if (m_software && QuadCopy::draw(m_renderer, texture, px, kUv, color)) continue;
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_renderer, texture, v, 4, kQuad, 6);
    }
}

void TextRasterizer::evict(uint64_t olderThan) {
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // UINT64_MAX empties the cache whatever the ages.
        if (m_frame - it->second.lastUsed >= olderThan || olderThan == UINT64_MAX) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRasterizer::endFrame() {
    ++m_frame;
    evict(kKeepFrames);
    if (m_lines.size() <= kMaxCached) return;
    // Still too many (a label changing every frame at many sizes): keep the most recent.
    std::vector<uint64_t> ages;
    for (const auto& [key, entry] : m_lines) ages.push_back(m_frame - entry.lastUsed);
    // Finds the age of the 512th most recent line and drops only older ones. Lines of that same
    // age all stay, so the cache may remain above the limit.
    std::nth_element(ages.begin(), ages.begin() + kMaxCached - 1, ages.end());
    evict(ages[kMaxCached - 1] + 1);
}

} // namespace platform
