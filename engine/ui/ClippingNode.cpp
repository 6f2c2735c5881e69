/*
 * Picks a clip rectangle in the node's own space, converts it to world space and holds it on the
 * draw list while the ordinary Node traversal runs.
 */
#include "engine/ui/ClippingNode.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create() {
    auto node = makeRef<ClippingNode>();
    node->init();
    return node;
}

RefPtr<ClippingNode> ClippingNode::create(const RefPtr<Node>& stencil) {
    auto node = create();
    node->setStencil(stencil);
    return node;
}

std::optional<Rect> ClippingNode::clipRectInNodeSpace() const {
    // An explicit rectangle wins over the stencil, even when it is empty.
    if (m_clipRect) return m_clipRect;
    if (m_stencil) return m_stencil->getBoundingBox();
    return std::nullopt;
}

void ClippingNode::visit(RenderContext& context, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    const std::optional<Rect> clip = clipRectInNodeSpace();
    if (!clip) {
        Node::visit(context, parentWorld);
        return;
    }
    // Needed for the clip alone: Node::visit still receives parentWorld, as on the unclipped path.
    const AffineTransform world = parentWorld * nodeToParentTransform();
    context.drawList.pushClip(world.applyToRect(*clip));
    Node::visit(context, parentWorld);
    context.drawList.popClip();
}

} // namespace engine
