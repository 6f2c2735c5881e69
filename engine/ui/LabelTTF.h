#pragma once
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/ui/LabelProtocol.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

// A system-font text. Its content size comes from TextMetrics (the same in every runtime); the
// backend rasterises the text into that box. Without dimensions the box fits the text; with
// dimensions the text wraps to the given width and a 0 component means "fit the text". The
// colour is the node's colour. Anchor (0.5, 0.5).
class LabelTTF : public Node, public LabelProtocol {
public:
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize);
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlign hAlign = TextHAlign::Center,
                                   TextVAlign vAlign = TextVAlign::Top);

    LabelTTF();
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        Size dimensions = {}, TextHAlign hAlign = TextHAlign::Center,
                        TextVAlign vAlign = TextVAlign::Top);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_text; }

    void setFontName(const std::string& fontName) { m_fontName = fontName; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlign align) { m_hAlign = align; }
    TextHAlign getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlign align) { m_vAlign = align; }
    TextVAlign getVerticalAlignment() const { return m_vAlign; }

    // The lines as they are drawn (wrapped when dimensions give a width).
    const std::vector<TextMetrics::Line>& getLines() const { return m_lines; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    void relayout();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Center;
    TextVAlign m_vAlign = TextVAlign::Top;
    std::vector<TextMetrics::Line> m_lines;
    std::string m_drawnText;  // the lines joined by '\n'
};

} // namespace engine
