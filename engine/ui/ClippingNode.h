#pragma once
#include <optional>

#include "engine/scene/Node.h"

namespace engine {

// Clips its children to a rectangle: a rectangle set in the node's own space, or else the
// bounding box of a stencil node (taken as if it were a child; the stencil itself is not drawn).
// Only rectangles: a stencil's shape beyond its box is not followed, and under rotation the clip
// is the axis-aligned box of the rotated rectangle. With neither, children are not clipped.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(const RefPtr<Node>& stencil);

    ClippingNode() = default;

    void setClipRect(const Rect& rect) { m_clipRect = rect; }
    void clearClipRect() { m_clipRect.reset(); }
    std::optional<Rect> getClipRect() const { return m_clipRect; }
    void setStencil(const RefPtr<Node>& stencil) { m_stencil = stencil; }
    Node* getStencil() const { return m_stencil.get(); }

    // The clip in this node's space, if any.
    std::optional<Rect> clipRectInNodeSpace() const;

    void visit(RenderContext& context, const AffineTransform& parentWorld) override;

private:
    std::optional<Rect> m_clipRect;
    RefPtr<Node> m_stencil;
};

} // namespace engine
