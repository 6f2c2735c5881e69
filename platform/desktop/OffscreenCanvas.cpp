#include "platform/desktop/OffscreenCanvas.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

#include "engine/render/Renderer.h"
#include "platform/desktop/PngFile.h"

namespace platform {

OffscreenCanvas::OffscreenCanvas(int width, int height, engine::Size design)
    : m_width(width), m_height(height), m_design(design) {
    if (width <= 0 || height <= 0) return;
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_surface) return;
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) return;
    m_backend = std::make_unique<SdlRenderBackend>(m_renderer);
    m_backend->setDesignSize(design);
}

OffscreenCanvas::~OffscreenCanvas() {
    m_backend.reset();  // its textures belong to the renderer
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void OffscreenCanvas::draw(const engine::DrawList& list) {
    if (!ok()) return;
    m_backend->submit(list);
    SDL_RenderFlush(m_renderer);
}

void OffscreenCanvas::drawScene(engine::Node* root) {
    engine::Renderer renderer;
    draw(renderer.buildFrame(root));
}

engine::Color4B OffscreenCanvas::pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch);
    const uint8_t* p = row + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

engine::Color4B OffscreenCanvas::pixelAt(engine::Vec2 designPoint) const {
    const DesignToPixels map({m_width, m_height}, m_design);
    const engine::Vec2 px = map.apply(designPoint);
    return pixel(int(std::floor(px.x)), int(std::floor(px.y)));
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& why) const {
    return PngFile::save(m_surface, path, why);
}

} // namespace platform
