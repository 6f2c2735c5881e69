#include "engine/render/Renderer.h"

#include "engine/render/RenderContext.h"
#include "engine/render/RendererBackend.h"
#include "engine/scene/Node.h"

namespace engine {

const DrawList& Renderer::buildFrame(Node* root) {
    m_list.clear();
    if (root) {
        RenderContext context(m_list);
        root->visit(context, AffineTransform::identity());
    }
    // A node that forgot to pop its clip must not clip the rest of the next frame.
    while (m_list.clipDepth() > 0) m_list.popClip();
    return m_list;
}

void Renderer::render(Node* root, RendererBackend& backend) { backend.submit(buildFrame(root)); }

} // namespace engine
