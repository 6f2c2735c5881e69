#pragma once
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "platform/desktop/SdlRenderBackend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class DrawList;
class Node;
}

namespace platform {

// A picture to draw frames into without any display: SDL's software renderer over an RGBA
// surface, with the same backend as the window. Used for --screenshot, tests and benchmarks.
// Needs SdlLibraries (video not required).
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height, engine::Size design = {480, 800});
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const { return m_backend != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    SdlRenderBackend& backend() { return *m_backend; }

    void draw(const engine::DrawList& list);
    // Walks `root` with the engine's renderer and draws it.
    void drawScene(engine::Node* root);

    // Pixel at (x, y), y down from the top; transparent black outside.
    engine::Color4B pixel(int x, int y) const;
    // Pixel under a design point (y up).
    engine::Color4B pixelAt(engine::Vec2 designPoint) const;
    // False with the reason in `why`; a failed save leaves no file behind (PngFile).
    bool savePng(const std::string& path, std::string& why) const;

private:
    int m_width;
    int m_height;
    engine::Size m_design;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> m_backend;
};

} // namespace platform
