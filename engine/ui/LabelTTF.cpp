/*
 * Builds text labels whose size is worked out here and whose glyphs are drawn later by the
 * backend. The init method and the setters for text, size and dimensions store their value and
 * then run relayout(), which refreshes the wrapped lines, the joined text and the content size
 * together. draw() only copies that prepared state into a text command, so it does no measuring of
 * its own.
 */
#include "engine/ui/LabelTTF.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto label = makeRef<LabelTTF>();
    label->initWithString(text, fontName, fontSize);
    return label;
}

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                                  Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    auto label = makeRef<LabelTTF>();
    label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
    return label;
}

LabelTTF::LabelTTF() { setAnchorPoint({0.5f, 0.5f}); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    init();
    m_text = text;
    m_fontName = fontName;
    m_fontSize = std::max(0.0f, fontSize);
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Unchanged text skips the layout work, so a label may be given its text every frame cheaply.
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    m_fontSize = std::max(0.0f, fontSize);
    relayout();
}

void LabelTTF::setDimensions(Size dimensions) {
    m_dimensions = dimensions;
    relayout();
}

void LabelTTF::relayout() {
    // The font name is not an input to the layout, which is why setFontName() can change it
    // without coming back here.
    m_lines = TextMetrics::layout(m_text, m_fontSize, std::max(0.0f, m_dimensions.width));
    m_drawnText.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0) m_drawnText.push_back('\n');
        m_drawnText += m_lines[i].text;
    }
    const Size fit = TextMetrics::measure(m_lines, m_fontSize);
    // Each axis is chosen separately: dimensions of 200 x 0 around text measuring 180 x 40 give a
    // 200 x 40 box.
    setContentSize({m_dimensions.width > 0 ? m_dimensions.width : fit.width,
                    m_dimensions.height > 0 ? m_dimensions.height : fit.height});
}

void LabelTTF::draw(RenderContext& context, const AffineTransform& world) {
    if (m_drawnText.empty()) return;
    TextCommand text;
    text.text = m_drawnText;
    text.fontName = m_fontName;
    text.fontSize = m_fontSize;
    text.color = context.vertexColor();
    text.transform = world;
    text.box = getContentSize();
    text.hAlign = m_hAlign;
    text.vAlign = m_vAlign;
    context.drawList.addText(std::move(text));
}

} // namespace engine
