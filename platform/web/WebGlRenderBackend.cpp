#include "platform/web/WebGlRenderBackend.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <variant>

#include "engine/render/TexelInset.h"
#include "engine/ui/TextMetrics.h"
#include "platform/web/WebGlTexture.h"

namespace platform {

namespace {

constexpr GLuint kPosition = 0;
constexpr GLuint kUv = 1;
constexpr GLuint kColor = 2;
constexpr int kMaxTextPixels = 400;

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "tessaro: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Owned by the Texture2D (its backendData), so the GL texture goes with the picture.
struct WebGlRenderBackend::DeviceTexture {
    GLuint id = 0;
    ~DeviceTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

WebGlRenderBackend::WebGlRenderBackend(const char* canvasSelector) {
    m_ok = createContext(canvasSelector) && createProgram();
    if (!m_ok) return;
    glGenBuffers(1, &m_frameVertices);
    glGenBuffers(1, &m_frameIndices);
    glGenBuffers(1, &m_quadVertices);
    glGenBuffers(1, &m_quadIndices);
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    m_white = WebGlTexture::upload(1, 1, kWhite);
    glEnable(GL_BLEND);
}

WebGlRenderBackend::~WebGlRenderBackend() {
    if (m_context) emscripten_webgl_destroy_context(m_context);
}

bool WebGlRenderBackend::createContext(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.depth = false;
    attributes.stencil = false;
    // The browser may drop the picture once it is shown (cheaper on phones); whoever reads it
    // back asks for a capture, taken in the frame that drew it.
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 2;
    m_context = emscripten_webgl_create_context(canvasSelector, &attributes);
    if (m_context <= 0) {
        attributes.majorVersion = 1;
        m_context = emscripten_webgl_create_context(canvasSelector, &attributes);
        if (m_context > 0 && !emscripten_webgl_enable_extension(m_context, "OES_element_index_uint")) {
            std::fprintf(stderr, "tessaro: WebGL without 32-bit indices\n");
            emscripten_webgl_destroy_context(m_context);
            m_context = 0;
        }
    }
    if (m_context <= 0) {
        std::fprintf(stderr, "tessaro: this browser gives no WebGL context\n");
        m_context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    return true;
}

bool WebGlRenderBackend::createProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glBindAttribLocation(m_program, kPosition, "a_position");
    glBindAttribLocation(m_program, kUv, "a_uv");
    glBindAttribLocation(m_program, kColor, "a_color");
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "tessaro: shader program does not link\n");
        return false;
    }
    glUseProgram(m_program);
    m_scaleUniform = glGetUniformLocation(m_program, "u_scale");
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    return true;
}

void WebGlRenderBackend::setOutputSize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

unsigned WebGlRenderBackend::deviceTexture(engine::Texture2D* texture) {
    if (!texture) return m_white;
    if (auto* known = static_cast<DeviceTexture*>(texture->backendData.get())) return known->id;
    const engine::Image& image = texture->image();
    const bool hasPixels = image.width > 0 && image.height > 0 &&
                           image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
    auto device = std::make_shared<DeviceTexture>();
    device->id = hasPixels ? WebGlTexture::upload(image.width, image.height, image.rgba.data()) : 0;
    texture->backendData = device;
    return device->id;
}

void WebGlRenderBackend::bindVertices(unsigned buffer, size_t firstVertex) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = firstVertex * sizeof(engine::Vertex);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), at(offsetof(engine::Vertex, position)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), at(offsetof(engine::Vertex, uv)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex), at(offsetof(engine::Vertex, color)));
}

void WebGlRenderBackend::applyBlend(engine::BlendMode blend) {
    if (m_blend == blend) return;
    m_blend = blend;
    // The SDL renderer's blend and add modes, so both runtimes show the same picture.
    if (blend == engine::BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void WebGlRenderBackend::applyClip(std::optional<engine::Rect> clip) {
    m_clippedAway = false;
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const float sx = float(m_width) / m_design.width, sy = float(m_height) / m_design.height;
    const int x0 = int(std::lround(clip->getMinX() * sx)), x1 = int(std::lround(clip->getMaxX() * sx));
    const int y0 = int(std::lround(clip->getMinY() * sy)), y1 = int(std::lround(clip->getMaxY() * sy));
    m_clippedAway = x1 <= x0 || y1 <= y0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void WebGlRenderBackend::drawMesh(const engine::MeshCommand& mesh) {
    if (m_clippedAway || mesh.indexCount == 0) return;
    const unsigned texture = deviceTexture(mesh.texture.get());
    if (!texture) return;
    applyBlend(mesh.blend);
    glBindTexture(GL_TEXTURE_2D, texture);
    bindVertices(m_frameVertices, mesh.firstVertex);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_frameIndices);
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(mesh.firstIndex) * sizeof(uint32_t)));
    ++m_drawCalls;
}

int WebGlRenderBackend::textPixelSize(float pointSize, float verticalScale) const {
    // As the desktop: small sizes exact, larger ones in steps of 4 so scaling labels reuse lines.
    const float px = pointSize * verticalScale;
    if (!(px >= 1)) return px > 0 ? 1 : 0;
    const int n = int(std::lround(px));
    return std::min(n <= 32 ? n : (n + 2) / 4 * 4, kMaxTextPixels);
}

void WebGlRenderBackend::drawText(const engine::TextCommand& text) {
    if (m_clippedAway || text.text.empty() || text.color.a == 0) return;
    const engine::AffineTransform& t = text.transform;
    const float sy = float(m_height) / m_design.height;
    const int pixelSize = textPixelSize(text.fontSize, std::sqrt(t.c * t.c + t.d * t.d) * sy);
    if (pixelSize <= 0) return;
    applyBlend(engine::BlendMode::Alpha);
    for (const auto& placed :
         engine::TextMetrics::placeLines(text.text, text.fontSize, text.box, text.hAlign, text.vAlign)) {
        if (placed.text.empty() || placed.rect.size.width <= 0) continue;
        const unsigned texture = m_text.line(placed.text, text.fontName, pixelSize);
        if (!texture) continue;
        const engine::Rect& r = placed.rect;
        const engine::Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                                         {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
        static constexpr engine::Vec2 kUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        engine::Vertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = engine::Vertex{t.apply(corners[i]), kUvs[i], text.color};
        glBindBuffer(GL_ARRAY_BUFFER, m_quadVertices);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        bindVertices(m_quadVertices, 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++m_drawCalls;
    }
}

// Textures filter linearly: each picture quad samples half a texel inside its frame, so the
// sheet's padding never bleeds into its edges.
const std::vector<engine::Vertex>& WebGlRenderBackend::insetPictureQuads(const engine::DrawList& list) {
    m_insetVertices = list.vertices();
    for (const engine::DrawCommand& command : list.commands()) {
        const auto* mesh = std::get_if<engine::MeshCommand>(&command);
        if (!mesh || !mesh->texture || mesh->firstVertex + mesh->vertexCount > m_insetVertices.size()) continue;
        const std::span<engine::Vertex> own(m_insetVertices.data() + mesh->firstVertex, mesh->vertexCount);
        engine::TexelInset::apply(own, list.indices(*mesh), mesh->texture->pixelsWide(), mesh->texture->pixelsHigh());
    }
    return m_insetVertices;
}

void WebGlRenderBackend::submit(const engine::DrawList& list) {
    if (!m_ok) return;
    emscripten_webgl_make_context_current(m_context);
    m_drawCalls = 0;
    m_blend.reset();
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    glUniform2f(m_scaleUniform, 2.0f / m_design.width, 2.0f / m_design.height);
    glActiveTexture(GL_TEXTURE0);

    const auto& vertices = insetPictureQuads(list);
    const auto& indices = list.indices();
    glBindBuffer(GL_ARRAY_BUFFER, m_frameVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(engine::Vertex)), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_frameIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);

    for (const engine::DrawCommand& command : list.commands()) {
        if (const auto* mesh = std::get_if<engine::MeshCommand>(&command)) {
            drawMesh(*mesh);
        } else if (const auto* text = std::get_if<engine::TextCommand>(&command)) {
            drawText(*text);
        } else if (const auto* push = std::get_if<engine::PushClipCommand>(&command)) {
            applyClip(push->rect);
        } else if (const auto* pop = std::get_if<engine::PopClipCommand>(&command)) {
            applyClip(pop->clipped ? std::optional<engine::Rect>(pop->rect) : std::nullopt);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    m_text.endFrame();
}

} // namespace platform
