/*
 * Turns a draw list into SDL calls, walking its commands in order so that later ones paint over
 * earlier ones. submit() first fixes the frame's output size and design-to-pixel scale from the
 * renderer's viewport; clips, meshes and text all use these. Meshes get their picture from
 * deviceTexture() and end in drawGeometry(), except that on a software renderer drawSoftware()
 * first picks out quads that can be copied. Uploaded pictures are owned by the engine's textures,
 * and the backend keeps only weak references to them. The renderer must outlive the backend, whose
 * destructor still destroys textures.
 */
#include "platform/desktop/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "engine/render/TexelInset.h"
#include "platform/desktop/QuadCopy.h"
#include "platform/desktop/TextRasterizer.h"

namespace platform {

// The engine's colour is handed to SDL as it lies in the vertex array.
static_assert(sizeof(engine::Color4B) == sizeof(SDL_Color) && offsetof(engine::Color4B, a) == offsetof(SDL_Color, a));

// A picture on the device, hung on Texture2D::backendData. It belongs to one backend (by id,
// since addresses are reused); the backend destroys it first if it goes before the picture.
// A picture that could not be uploaded keeps an empty one, so it is not retried every frame.
struct SdlRenderBackend::DeviceTexture {
    // Backend ids start at 1, so 0 means no backend owns this.
    uint64_t owner = 0;
    SDL_Texture* texture = nullptr;
    ~DeviceTexture() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

namespace {

uint64_t nextBackendId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Every mode other than Additive is drawn as ordinary alpha blending.
SDL_BlendMode sdlBlend(engine::BlendMode mode) {
    return mode == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : m_renderer(renderer), m_id(nextBackendId()), m_text(std::make_unique<TextRasterizer>(renderer)) {
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer, it is treated as not being a software one.
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The text cache goes first, then each picture still alive loses its device texture. The slot
// itself stays with the picture: the null pointer keeps ~DeviceTexture from destroying the texture
// twice, and owner 0 matches no backend, so a later backend uploads the picture afresh.
SdlRenderBackend::~SdlRenderBackend() {
    m_text.reset();
    for (auto& weak : m_uploaded) {
        if (auto slot = weak.lock()) {
            if (slot->texture) SDL_DestroyTexture(slot->texture);
            slot->texture = nullptr;
            slot->owner = 0;
        }
    }
}

// Counts only live slots with a texture; a failed upload has a slot but is not counted.
size_t SdlRenderBackend::uploadedTextureCount() const {
    return size_t(std::count_if(m_uploaded.begin(), m_uploaded.end(), [](const auto& weak) {
        auto slot = weak.lock();
        return slot && slot->texture;
    }));
}

// Returns the picture's texture on this renderer, uploading it on first use, or null if that
// failed. A slot left by another backend does not match m_id and is replaced, since a texture
// works only with the renderer that made it.
SDL_Texture* SdlRenderBackend::deviceTexture(engine::Texture2D* picture) {
    auto* slot = static_cast<DeviceTexture*>(picture->backendData.get());
    if (slot && slot->owner == m_id) return slot->texture;

    auto fresh = std::make_shared<DeviceTexture>();
    fresh->owner = m_id;
    const engine::Image& image = picture->image();
    // Four bytes per pixel: a 2 x 3 image must hold exactly 24. Any other length is not uploaded,
    // as SDL_UpdateTexture would read height rows of width * 4 bytes regardless.
    const size_t expected = size_t(image.width) * size_t(image.height) * 4;
    if (image.width > 0 && image.height > 0 && image.rgba.size() == expected) {
        fresh->texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        if (fresh->texture && SDL_UpdateTexture(fresh->texture, nullptr, image.rgba.data(), image.width * 4) != 0) {
            SDL_DestroyTexture(fresh->texture);
            fresh->texture = nullptr;
        }
    }
    // Each new upload sweeps out slots whose pictures are gone, so the list does not grow with
    // every picture ever drawn.
    m_uploaded.erase(std::remove_if(m_uploaded.begin(), m_uploaded.end(), [](const auto& w) { return w.expired(); }),
                     m_uploaded.end());
    m_uploaded.push_back(fresh);
    picture->backendData = fresh;
    return fresh->texture;
}

// Puts a clip in force, or lifts it when there is none. It reads m_output, so submit() has to set
// that first. The resulting pixels count from the viewport's corner, as SDL expects of a clip
// rectangle.
void SdlRenderBackend::applyClip(std::optional<engine::Rect> clip) {
    if (!clip) {
        m_clippedAway = false;
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const PixelRect px = WindowGeometry::designToPixels(*clip, m_output, m_design);
    // SDL treats an empty clip rectangle as "no clipping"; an empty clip must hide everything.
    m_clippedAway = px.w <= 0 || px.h <= 0;
    // SDL keeps its earlier rectangle here; that does no harm, because submit() skips meshes and
    // text while m_clippedAway is set.
    if (m_clippedAway) return;
    const SDL_Rect rect{px.x, px.y, px.w, px.h};
    SDL_RenderSetClipRect(m_renderer, &rect);
}

void SdlRenderBackend::drawMesh(const engine::DrawList& list, const engine::MeshCommand& mesh) {
    const auto vertices = list.vertices(mesh);
    const auto indices = list.indices(mesh);
    // drawGeometry() takes the address of the first vertex, so an empty mesh must not reach it.
    if (vertices.empty() || indices.empty()) return;

    SDL_Texture* texture = nullptr;
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise, so it is set in a different place for each case. A mesh whose picture could
    // not be uploaded is skipped rather than drawn as plain colour.
    if (mesh.texture) {
        texture = deviceTexture(mesh.texture.get());
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, sdlBlend(mesh.blend));
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(mesh.blend));
    }

    if (m_software && texture) {
        drawSoftware(texture, vertices, indices);
    } else if (texture) {
        // The window's renderer filters linearly: its picture quads sample half a texel in.
        m_inset.assign(vertices.begin(), vertices.end());
        engine::TexelInset::apply(m_inset, indices, mesh.texture->pixelsWide(), mesh.texture->pixelsHigh());
        drawGeometry(texture, m_inset, indices);
    } else {
        drawGeometry(texture, vertices, indices);
    }
}

// SDL's software renderer: upright one-colour quads go as exact picture copies (QuadCopy); the
// rest as triangles, in the same order. An upright quad left over (several colours) gets a centre
// point, so SDL does not take its two triangles for a rectangle and copy it inexactly.
void SdlRenderBackend::drawSoftware(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                                    std::span<const uint32_t> indices) {
    // Triangles that cannot be copied collect here with their own vertices and new indices, and go
    // out together at the next flush.
    m_splitVertices.clear();
    m_splitIndices.clear();
    const auto flush = [&] {
        if (!m_splitIndices.empty()) drawGeometry(texture, m_splitVertices, m_splitIndices);
        m_splitVertices.clear();
        m_splitIndices.clear();
    };
    const auto keep = [&](const engine::Vertex& v) {
        m_splitVertices.push_back(v);
        return uint32_t(m_splitVertices.size() - 1);
    };

    size_t i = 0;
    while (i + 3 <= indices.size()) {
        const uint32_t* q = &indices[i];
        // Two triangles form a quad when they share the diagonal in the pattern 0 1 2, 0 2 3: the
        // fourth index repeats the first and the fifth repeats the third. The corners are then
        // indices 0, 1, 2 and 5 of the six. Anything else advances by a single triangle.
        const bool quad = i + 6 <= indices.size() && q[3] == q[0] && q[4] == q[2];
        if (!quad) {
            for (int k = 0; k < 3; ++k) m_splitIndices.push_back(keep(vertices[q[k]]));
            i += 3;
            continue;
        }
        const engine::Vertex* corner[4] = {&vertices[q[0]], &vertices[q[1]], &vertices[q[2]], &vertices[q[5]]};
        SDL_FPoint px[4], uv[4];
        for (int k = 0; k < 4; ++k) {
            // QuadCopy works in output pixels, while the kept vertices stay in design coordinates
            // because drawGeometry() converts them.
            const engine::Vec2 p = m_toPixels.apply(corner[k]->position);
            px[k] = {p.x, p.y};
            uv[k] = {corner[k]->uv.x, corner[k]->uv.y};
        }
        const engine::Color4B c = corner[0]->color;
        const bool oneColour = std::all_of(corner, corner + 4, [&](const engine::Vertex* v) { return v->color == c; });
        if (oneColour) {
            // What was collected so far lies beneath this quad, so it must be drawn before the
            // copy. If QuadCopy declines, the quad joins the now empty batch below.
            flush();
            if (QuadCopy::draw(m_renderer, texture, px, uv, SDL_Color{c.r, c.g, c.b, c.a})) {
                i += 6;
                continue;
            }
        }
        uint32_t kept[4];
        for (int k = 0; k < 4; ++k) kept[k] = keep(*corner[k]);
        if (QuadCopy::isUpright(px)) {
            engine::Vertex centre = *corner[0];
            // The middle of the diagonal from corner 0 to corner 2 is the rectangle's centre, for
            // position and texture coordinates alike.
            centre.position = (corner[0]->position + corner[2]->position) * 0.5f;
            centre.uv = (corner[0]->uv + corner[2]->uv) * 0.5f;
            const uint32_t mid = keep(centre);
            // Four triangles around the centre: 0 1 mid, 1 2 mid, 2 3 mid and 3 0 mid, so the quad
            // takes 12 indices instead of 6.
            for (int k = 0; k < 4; ++k) m_splitIndices.insert(m_splitIndices.end(), {kept[k], kept[(k + 1) % 4], mid});
        } else {
            m_splitIndices.insert(m_splitIndices.end(), {kept[0], kept[1], kept[2], kept[0], kept[2], kept[3]});
        }
        i += 6;
    }
    // Triangles after the last copied quad are still waiting.
    flush();
}

// Only positions are converted, into m_xy; colours and texture coordinates are read in place from
// the engine's vertices by stepping a whole Vertex at a time. The vertices must not be empty.
void SdlRenderBackend::drawGeometry(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                                    std::span<const uint32_t> indices) {
    m_xy.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vec2 p = m_toPixels.apply(vertices[i].position);
        m_xy[2 * i] = p.x;
        m_xy[2 * i + 1] = p.y;
    }
    const int stride = int(sizeof(engine::Vertex));
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const float* uv = texture ? &vertices[0].uv.x : nullptr;
    // The closing 4 is the size of one index in bytes, matching uint32_t.
    SDL_RenderGeometryRaw(m_renderer, texture, m_xy.data(), 2 * int(sizeof(float)), colors, stride, uv, stride,
                          int(vertices.size()), indices.data(), int(indices.size()), 4);
}

void SdlRenderBackend::submit(const engine::DrawList& list) {
    // The viewport: the whole output, or the letterboxed part the window draws the game in.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    m_output = {viewport.w, viewport.h};
    // Worked out anew each frame, since the viewport or the design size may have changed. It must
    // come before the first clip or mesh.
    m_toPixels = DesignToPixels(m_output, m_design);

    applyClip(std::nullopt);
    if (m_clearsFirst) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, m_clear.r, m_clear.g, m_clear.b, m_clear.a);
        // SDL_RenderClear ignores the viewport, so the bars around a letterboxed frame get the
        // clear colour too.
        SDL_RenderClear(m_renderer);
    }

    for (const engine::DrawCommand& command : list.commands()) {
        if (const auto* mesh = std::get_if<engine::MeshCommand>(&command)) {
            if (!m_clippedAway) drawMesh(list, *mesh);
        } else if (const auto* push = std::get_if<engine::PushClipCommand>(&command)) {
            applyClip(push->rect);
        } else if (const auto* pop = std::get_if<engine::PopClipCommand>(&command)) {
            // A pop carries the clip to return to, so no stack of clips is needed here.
            applyClip(pop->clipped ? std::optional<engine::Rect>(pop->rect) : std::nullopt);
        } else if (const auto* text = std::get_if<engine::TextCommand>(&command)) {
            if (!m_clippedAway) m_text->draw(*text, m_toPixels);
        }
    }
    // Leaves no clip behind for whatever the caller draws next.
    applyClip(std::nullopt);
    m_text->endFrame();
}

} // namespace platform
