#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/projectiles/BulletMath.h"

class BossBase;
class CPlayerSprite;
class DroneTarget;
class EnemyBase;

// The battle layer's children that bullets test and home on, in child order: every air enemy,
// ground unit, boss, helicopter, drone and player plane, and every enemy homing rocket. A
// bullet walks these few nodes instead of all the bullets on the layer; since the lists keep
// the child order, "the first child that qualifies" is the same child either way.
//
// The index lives on the layer as its user object. It is rebuilt when the layer's child order
// changed behind its back (the layer's child-order stamp); a layer that reports its adds
// (childAdded) keeps it up to date without a rebuild. A node must carry its tag when it is
// added; tags are read again at use, so a re-tagged node (a reflected rocket) drops out of its
// old role at once.
class TargetIndex final : public engine::Ref {
public:
    using List = std::vector<engine::RefPtr<engine::Node>>;

    // What a bullet's first, cheap test needs of a listed node: its tag, position and the box
    // BulletMath::mayMeet draws about it. Kept while the node does not change (its change
    // watch, see engine::Node::setChangeWatch), so the walk of a list reads these instead of
    // the nodes themselves.
    struct Probe {
        int tag = 0;
        engine::Vec2 position;
        BulletMath::Extent extent{};
        // The node as each kind of target it may be (null where it is not one), found once:
        // a node's class never changes.
        bool typed = false;
        EnemyBase* enemy = nullptr;
        BossBase* boss = nullptr;
        DroneTarget* drone = nullptr;
        CPlayerSprite* player = nullptr;
    };
    // A list with its probes, entry by entry.
    struct View {
        const List& nodes;
        const std::vector<Probe>& probes;
    };

    // The index of `layer`, made and attached on first use.
    static engine::RefPtr<TargetIndex> of(engine::Node* layer);
    // The same index, not held: the layer keeps it alive. For callers that must not hold it.
    static TargetIndex* on(engine::Node* layer);

    explicit TargetIndex(engine::Node* layer) : m_layer(layer) {}
    ~TargetIndex() override;

    engine::Node* layer() const { return m_layer; }

    // Up to date with the layer. Nodes removed from the layer stay listed (kept alive here)
    // until the next frame's first use; findFirst skips them, other callers check getParent()
    // themselves.
    const List& all() { return refreshed().m_all; }
    // The player planes (tag 20000): what enemy bullets test.
    const List& players() { return refreshed().m_players.nodes; }
    // Everything a player bullet can hit or home on: enemies, bosses, drones, enemy rockets.
    const List& foes() { return refreshed().m_foes.nodes; }
    // The same lists with up-to-date probes.
    View playerView() { return refreshed().m_players.view(); }
    View foeView() { return refreshed().m_foes.view(); }

    // `child` was just added to the layer, whose child-order stamp was `stampBefore` before.
    void childAdded(engine::Node* child, uint64_t stampBefore);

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
    // The index attached to `layer`, or null.
    static TargetIndex* find(const engine::Node* layer);

    // A list whose nodes raise the change flags of their probes.
    struct Watched {
        // The probes' change flags, eight to a block: every bullet asks for a view, and one
        // that finds nothing changed reads a word per eight probes instead of every probe.
        struct FlagBlock {
            std::array<bool, 8> changed{};
        };
        static_assert(sizeof(FlagBlock) == sizeof(uint64_t));

        List nodes;
        std::vector<Probe> probes;
        std::vector<FlagBlock> flags;  // entry i is flags[i / 8].changed[i % 8]

        View view();
        void insert(size_t at, engine::Node* node);
        void clear();
        // The nodes' change watches point at the probes again (after the probes moved).
        void watch();
        void unwatch();
        // Drops the nodes no longer on `layer`.
        void prune(const engine::Node* layer);

    private:
        bool& changedFlag(size_t i) { return flags[i / 8].changed[i % 8]; }
        void refresh(size_t i);
    };

    TargetIndex& refreshed();
    void rebuild();
    // Where a new child of z-order `z` goes in `list`: after every listed child still on the
    // layer whose z is not above it.
    size_t insertionPoint(const List& list, int z) const;

    engine::Node* m_layer;
    uint64_t m_stamp = 0;
    bool m_built = false;
    uint64_t m_prunedFrame = 0;
    List m_all;
    Watched m_players;
    Watched m_foes;
};
