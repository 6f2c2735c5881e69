#pragma once
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/LabelProtocol.h"

namespace engine {

// A label drawn from a picture of equal glyph cells laid out in rows, left to right, starting
// with `startChar`. Content size: glyph width x number of characters by glyph height, whether
// or not the picture exists. A character with no cell in the picture draws nothing but keeps
// its place. Anchor (0, 0).
class LabelAtlas : public Node, public LabelProtocol {
public:
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char32_t startChar);

    LabelAtlas() = default;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        char32_t startChar);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_text; }

    Texture2D* getTexture() const { return m_texture.get(); }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    void updateContentSize();
    // The glyph cell of `c` in texture pixels; false when the picture has none.
    bool cellFor(char32_t c, Rect& cell) const;

    std::string m_text;
    std::u32string m_codes;
    RefPtr<Texture2D> m_texture;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    char32_t m_startChar = 0;
};

} // namespace engine
