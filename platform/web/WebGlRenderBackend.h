#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererBackend.h"
#include "platform/web/WebTextCache.h"

namespace platform {

// Draws a frame's draw list with WebGL on the page's canvas: the frame's vertices and indices
// go up once, then one draw call per mesh command (the draw list has already merged each run
// of sprites over one texture and blend mode), clips as scissor rectangles, text lines as
// quads from WebTextCache. The design frame is stretched to the canvas's backing store.
// Pictures are uploaded from Texture2D::image() on first use.
class WebGlRenderBackend : public engine::RendererBackend {
public:
    // Opens a WebGL 2 context on `canvasSelector` (WebGL 1 with 32-bit indices when that is
    // all there is).
    explicit WebGlRenderBackend(const char* canvasSelector);
    ~WebGlRenderBackend() override;
    WebGlRenderBackend(const WebGlRenderBackend&) = delete;
    WebGlRenderBackend& operator=(const WebGlRenderBackend&) = delete;

    bool ok() const { return m_ok; }
    void setDesignSize(engine::Size size) { m_design = size; }
    void setOutputSize(int width, int height);
    void submit(const engine::DrawList& list) override;

    // Draw calls of the last frame.
    int drawCalls() const { return m_drawCalls; }

private:
    struct DeviceTexture;

    bool createContext(const char* canvasSelector);
    bool createProgram();
    unsigned deviceTexture(engine::Texture2D* texture);
    void bindVertices(unsigned buffer, size_t firstVertex);
    void applyBlend(engine::BlendMode blend);
    void applyClip(std::optional<engine::Rect> clip);
    void drawMesh(const engine::MeshCommand& mesh);
    void drawText(const engine::TextCommand& text);
    int textPixelSize(float pointSize, float verticalScale) const;
    const std::vector<engine::Vertex>& insetPictureQuads(const engine::DrawList& list);

    bool m_ok = false;
    intptr_t m_context = 0;
    unsigned m_program = 0;
    int m_scaleUniform = -1;
    unsigned m_frameVertices = 0;
    unsigned m_frameIndices = 0;
    unsigned m_quadVertices = 0;
    unsigned m_quadIndices = 0;
    unsigned m_white = 0;
    engine::Size m_design{480, 800};
    int m_width = 480;
    int m_height = 800;
    bool m_clippedAway = false;
    int m_drawCalls = 0;
    std::optional<engine::BlendMode> m_blend;
    WebTextCache m_text;
    std::vector<engine::Vertex> m_insetVertices;
};

} // namespace platform
