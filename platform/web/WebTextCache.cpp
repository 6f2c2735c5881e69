#include "platform/web/WebTextCache.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <cstdlib>

#include "platform/web/WebGlTexture.h"

// Draws `text` in white on a canvas just large enough for it and returns its RGBA pixels
// (malloc'd; the caller frees them), or 0 when there is nothing to draw.
EM_JS(uint8_t*, tessaro_text_pixels, (const char* text, const char* font, int px, int* outW, int* outH), {
    var canvas = Module.tessaroTextCanvas;
    if (!canvas) canvas = Module.tessaroTextCanvas = document.createElement('canvas');
    var g = canvas.getContext('2d', {willReadFrequently: true});
    var family = UTF8ToString(font);
    var css = px + 'px "' + family + '", Arial, "Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei", ' +
              '"Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", sans-serif';
    var s = UTF8ToString(text);
    g.font = css;
    var m = g.measureText(s);
    var ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.905);
    var descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.212);
    var w = Math.ceil(m.width), h = ascent + descent;
    if (w < 1 || h < 1) return 0;
    canvas.width = w;
    canvas.height = h;
    g.font = css;
    g.fillStyle = '#ffffff';
    g.textBaseline = 'alphabetic';
    g.clearRect(0, 0, w, h);
    g.fillText(s, 0, ascent);
    var data = g.getImageData(0, 0, w, h).data;
    var ptr = _malloc(data.length);
    HEAPU8.set(data, ptr);
    HEAP32[outW >> 2] = w;
    HEAP32[outH >> 2] = h;
    return ptr;
});

namespace platform {

WebTextCache::~WebTextCache() {
    for (auto& [key, entry] : m_lines)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
}

unsigned WebTextCache::rasterize(const std::string& text, const std::string& font, int pixelSize) {
    int w = 0, h = 0;
    uint8_t* pixels = tessaro_text_pixels(text.c_str(), font.c_str(), pixelSize, &w, &h);
    if (!pixels) return 0;
    // Canvas pixels are not premultiplied; white text keeps its coverage in alpha alone.
    for (int i = 0; i < w * h; ++i) pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
    const GLuint texture = WebGlTexture::upload(w, h, pixels);
    std::free(pixels);
    return texture;
}

unsigned WebTextCache::line(const std::string& text, const std::string& font, int pixelSize) {
    Key key{text, font, pixelSize};
    auto it = m_lines.find(key);
    if (it == m_lines.end()) it = m_lines.emplace(std::move(key), Entry{rasterize(text, font, pixelSize), 0}).first;
    it->second.lastUsed = m_frame;
    return it->second.texture;
}

void WebTextCache::endFrame() {
    ++m_frame;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (m_frame - it->second.lastUsed < kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        it = m_lines.erase(it);
    }
}

} // namespace platform
