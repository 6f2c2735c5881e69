/*
 * Shows text as a row of fixed-size cells cut from one texture. Setting the text decodes it to
 * code points and sizes the node by their number; drawing looks up the cell of each code point and
 * emits a textured quad where there is one.
 */
#include "engine/ui/LabelAtlas.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                      int itemHeight, char32_t startChar) {
    auto label = makeRef<LabelAtlas>();
    label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char32_t startChar) {
    init();
    m_texture = TextureCache::shared().addImage(charMapFile);
    // Negative sizes become 0, which gives an empty content size and makes cellFor() refuse every
    // character.
    m_itemWidth = std::max(0, itemWidth);
    m_itemHeight = std::max(0, itemHeight);
    m_startChar = startChar;
    m_text = text;
    m_codes = TextMetrics::decodeUtf8(text);
    updateContentSize();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    TextMetrics::decodeUtf8(text, m_codes);
    updateContentSize();
}

void LabelAtlas::updateContentSize() {
    setContentSize({static_cast<float>(m_itemWidth) * static_cast<float>(m_codes.size()),
                    static_cast<float>(m_itemHeight)});
}

// Cells are numbered along the rows from m_startChar. With a 160 x 64 texture, 16 x 32 cells and
// '0' as the start, 'A' has index 17: column 7, row 1, so its cell begins at (112, 32). A partial
// cell at the right or bottom edge is not counted.
bool LabelAtlas::cellFor(char32_t c, Rect& cell) const {
    if (!m_texture || m_itemWidth <= 0 || m_itemHeight <= 0 || c < m_startChar) return false;
    const int columns = m_texture->pixelsWide() / m_itemWidth;
    const int rows = m_texture->pixelsHigh() / m_itemHeight;
    if (columns <= 0 || rows <= 0) return false;
    // Cannot wrap below zero, as characters before m_startChar were turned away above.
    const char32_t index = c - m_startChar;
    if (index >= static_cast<char32_t>(columns * rows)) return false;
    const int column = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
    cell = Rect{float(column * m_itemWidth), float(row * m_itemHeight), float(m_itemWidth), float(m_itemHeight)};
    return true;
}

void LabelAtlas::draw(RenderContext& context, const AffineTransform& world) {
    if (!m_texture) return;
    const float texW = float(m_texture->pixelsWide()), texH = float(m_texture->pixelsHigh());
    const Color4B color = context.vertexColor();
    const float w = float(m_itemWidth), h = float(m_itemHeight);
    for (size_t i = 0; i < m_codes.size(); ++i) {
        Rect cell;
        if (!cellFor(m_codes[i], cell)) continue;
        // Taken from the character's index, not from the quads drawn so far, so a skipped
        // character leaves a gap.
        const float x = w * float(i);
        const float u0 = cell.getMinX() / texW, u1 = cell.getMaxX() / texW;
        const float v0 = cell.getMinY() / texH, v1 = cell.getMaxY() / texH;  // v down from the top row
        // The node's y runs upwards while v runs down, so the lower corners at y = 0 take v1, the
        // cell's bottom edge.
        const Vertex corners[4] = {
            {world.apply({x, 0}), {u0, v1}, color},
            {world.apply({x + w, 0}), {u1, v1}, color},
            {world.apply({x + w, h}), {u1, v0}, color},
            {world.apply({x, h}), {u0, v0}, color},
        };
        context.drawList.addQuad(m_texture.get(), corners);
    }
}

} // namespace engine
