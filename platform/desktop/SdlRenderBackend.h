#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererBackend.h"
#include "platform/desktop/WindowGeometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class TextRasterizer;

// Draws a frame's draw list with an SDL renderer (the window's, or a software renderer over a
// surface for screenshots and tests): meshes through SDL_RenderGeometryRaw, clips through
// SDL_RenderSetClipRect, text through TextRasterizer. The design frame is stretched to the
// renderer's output. Pictures are uploaded from Texture2D::image() on first use and released
// when this backend goes (before its renderer). submit() clears and draws; the caller presents.
class SdlRenderBackend : public engine::RendererBackend {
public:
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void setDesignSize(engine::Size size) { m_design = size; }
    void setClearColor(engine::Color4B color) { m_clear = color; }
    // Off: submit() draws over what is there (an overlay after the scene).
    void setClearsFirst(bool clears) { m_clearsFirst = clears; }
    void submit(const engine::DrawList& list) override;

    SDL_Renderer* renderer() const { return m_renderer; }
    // Pictures this backend holds on the device.
    size_t uploadedTextureCount() const;

private:
    struct DeviceTexture;

    SDL_Texture* deviceTexture(engine::Texture2D* texture);
    void drawMesh(const engine::DrawList& list, const engine::MeshCommand& mesh);
    void drawGeometry(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint32_t> indices);
    void drawSoftware(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint32_t> indices);
    void applyClip(std::optional<engine::Rect> clip);

    SDL_Renderer* m_renderer;
    uint64_t m_id;
    engine::Size m_design{480, 800};
    engine::Color4B m_clear{0, 0, 0, 255};
    bool m_clearsFirst = true;
    DesignToPixels m_toPixels;
    PixelSize m_output;
    bool m_clippedAway = false;  // the clip in force is empty: nothing shows
    bool m_software = false;
    std::vector<float> m_xy;
    std::vector<engine::Vertex> m_inset;
    std::vector<engine::Vertex> m_splitVertices;
    std::vector<uint32_t> m_splitIndices;
    std::vector<std::weak_ptr<DeviceTexture>> m_uploaded;
    std::unique_ptr<TextRasterizer> m_text;
};

} // namespace platform
