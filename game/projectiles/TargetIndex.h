#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

// The battle layer's children that bullets test and home on, in child order: every air enemy,
// ground unit, boss, helicopter, drone and player plane, and every enemy homing rocket. A
// bullet walks these few nodes instead of all the bullets on the layer; since the lists keep
// the child order, "the first child that qualifies" is the same child either way.
//
// The index lives on the layer as its user object and is rebuilt when a child is added or moved
// (the layer's child-order stamp). A node must carry its tag when it is added; tags are read
// again at use, so a re-tagged node (a reflected rocket) drops out of its old role at once.
class TargetIndex : public engine::Ref {
public:
    using List = std::vector<engine::RefPtr<engine::Node>>;

    // The index of `layer`, made and attached on first use.
    static engine::RefPtr<TargetIndex> of(engine::Node* layer);

    explicit TargetIndex(engine::Node* layer) : m_layer(layer) {}

    engine::Node* layer() const { return m_layer; }

    // Up to date with the layer. Nodes removed since the last rebuild are still listed (kept
    // alive here); findFirst skips them, other callers check getParent() themselves.
    const List& all() { return refreshed().m_all; }
    // The player planes (tag 20000): what enemy bullets test.
    const List& players() { return refreshed().m_players; }
    // Everything a player bullet can hit or home on: enemies, bosses, drones, enemy rockets.
    const List& foes() { return refreshed().m_foes; }

    // The first node of `list` still on the layer for which pred(node) holds, or null. `pred`
    // must not change the layer's children.
    template <class Pred>
    engine::Node* findFirst(const List& list, Pred pred) const {
        for (const auto& node : list)
            if (node->getParent() == m_layer && pred(node.get())) return node.get();
        return nullptr;
    }
    template <class Pred>
    engine::Node* findFirst(Pred pred) {
        return findFirst(all(), pred);
    }
    engine::Node* firstWithTag(int tag) {
        return findFirst([tag](engine::Node* n) { return n->getTag() == tag; });
    }

    // Is this child one bullets care about?
    static bool isTarget(const engine::Node* child);

private:
    TargetIndex& refreshed();
    void rebuild();

    engine::Node* m_layer;
    uint64_t m_stamp = 0;
    bool m_built = false;
    List m_all;
    List m_players;
    List m_foes;
};
