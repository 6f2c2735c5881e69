#pragma once
#include "engine/render/DrawList.h"

namespace engine {

class Node;
class RendererBackend;

// Walks a scene into a draw list (children with z < 0, the node, the rest; invisible subtrees
// skipped) and hands it to a backend.
class Renderer {
public:
    // Builds the frame of `root` (null: an empty frame) and returns it.
    const DrawList& buildFrame(Node* root);
    void render(Node* root, RendererBackend& backend);
    const DrawList& lastFrame() const { return m_list; }

private:
    DrawList m_list;
};

} // namespace engine
