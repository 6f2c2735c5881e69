#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

// The battle layer's children that bullets test and home on, in child order: every air enemy,
// ground unit, boss, helicopter, drone and player plane, and every enemy homing rocket. A
// bullet walks these few nodes instead of all the bullets on the layer; since the list keeps
// the child order, "the first child that qualifies" is the same child either way.
//
// The index lives on the layer as its user object and is rebuilt when a child is added or moved
// (the layer's child-order stamp). A node must carry its tag when it is added; tags are read
// again at use, so a re-tagged node (a reflected rocket) drops out of its old role at once.
class TargetIndex : public engine::Ref {
public:
    // The index of `layer`, made and attached on first use.
    static engine::RefPtr<TargetIndex> of(engine::Node* layer);

    explicit TargetIndex(engine::Node* layer) : m_layer(layer) {}

    engine::Node* layer() const { return m_layer; }

    // The first listed node still on the layer for which pred(node) holds, or null. `pred` must
    // not change the layer's children.
    template <class Pred>
    engine::Node* findFirst(Pred pred) {
        for (const auto& node : nodes())
            if (node->getParent() == m_layer && pred(node.get())) return node.get();
        return nullptr;
    }
    engine::Node* firstWithTag(int tag) {
        return findFirst([tag](engine::Node* n) { return n->getTag() == tag; });
    }

    // Up to date with the layer; nodes removed since the last rebuild are still listed (kept
    // alive here) and callers skip them by their parent.
    const std::vector<engine::RefPtr<engine::Node>>& nodes();

    // Is this child one bullets care about?
    static bool isTarget(const engine::Node* child);

private:
    void rebuild();

    engine::Node* m_layer;
    uint64_t m_stamp = 0;
    bool m_built = false;
    std::vector<engine::RefPtr<engine::Node>> m_nodes;
};
