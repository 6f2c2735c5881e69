#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/BulletStore.h"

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
        // The node's bounding box: what the exact test of a target hit by its box reads.
        engine::Rect box;
        // The node as each kind of target it may be (null where it is not one), found once:
        // a node's class never changes.
        bool typed = false;
        EnemyBase* enemy = nullptr;
        BossBase* boss = nullptr;
        DroneTarget* drone = nullptr;
        CPlayerSprite* player = nullptr;
    };
    // A list with its probes, entry by entry, and each entry's gate: a box that a bullet's
    // reach must meet for the entry to concern it at all (a boundless one where the test
    // looks at more than the node's own box).
    // The entries are also filed by the screen columns their gates span, so a bullet reads
    // only the entries of its own columns: `columns` holds a bit set of `words` words per
    // column, bit i for entry i.
    struct View {
        const engine::RefPtr<engine::Node>* nodes;
        const Probe* probes;
        const BulletMath::Extent* gates;
        const uint64_t* columns;
        size_t count;
        size_t words;
    };
    // Columns 32 points wide from x = -64; the first and the last also take everything beyond.
    static constexpr int kColumns = 20;
    static constexpr float kColumnsLeft = -64.0f;
    static constexpr float kColumnWidth = 32.0f;
    // The column of x, which must not be NaN.
    static int columnOf(float x) {
        const float c = (x - kColumnsLeft) * (1.0f / kColumnWidth);
        if (!(c >= 1.0f)) return 0;
        if (c >= float(kColumns - 1)) return kColumns - 1;
        return static_cast<int>(c);
    }

    // The index of `layer`, made and attached on first use.
    static engine::RefPtr<TargetIndex> of(engine::Node* layer);
    // The same index, not held: the layer keeps it alive. For callers that must not hold it.
    static TargetIndex* on(engine::Node* layer) {
        if (TargetIndex* index = find(layer)) return index;
        return of(layer).get();  // the layer keeps the new index alive
    }

    explicit TargetIndex(engine::Node* layer) : m_layer(layer), m_director(&engine::Director::shared()) {}
    ~TargetIndex() override;

    engine::Node* layer() const { return m_layer; }
    // The layer's enemy bullets that may just fly on.
    BulletStore& bullets() { return m_bullets; }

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
    // The planes have a list of their own: finding one walks past no enemy.
    engine::Node* firstWithTag(int tag);
    // The first plane still flying whose box meets `box`, in child order, or null.
    CPlayerSprite* livePlaneMeeting(const engine::Rect& box);

    // Is this child one bullets care about?
    static bool isTarget(const engine::Node* child);

private:
    // The index attached to `layer`, or null. Asked by every bullet every frame: an exact type
    // test is far cheaper than a cast.
    static TargetIndex* find(const engine::Node* layer) {
        engine::Ref* object = layer->getUserObject();
        if (!object || typeid(*object) != typeid(TargetIndex)) return nullptr;
        auto* index = static_cast<TargetIndex*>(object);
        return index->layer() == layer ? index : nullptr;
    }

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
        std::vector<BulletMath::Extent> gates;
        std::vector<FlagBlock> flags;  // entry i is flags[i / 8].changed[i % 8]
        // Column c's bit set is columns[c * words, (c + 1) * words); spans[i] the first and last
        // column of entry i's gate (first above last: none yet).
        std::vector<uint64_t> columns;
        std::vector<std::array<uint8_t, 2>> spans;
        size_t words = 0;

        // Inline: every bullet asks every frame, and mostly nothing has changed.
        View view() {
            // A refresh changes no list's length.
            for (const FlagBlock& block : flags) {
                uint64_t any = 0;
                std::memcpy(&any, block.changed.data(), sizeof any);
                if (any != 0) refreshBlock(size_t(&block - flags.data()));
            }
            return {nodes.data(), probes.data(), gates.data(), columns.data(), nodes.size(), words};
        }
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
        void refreshBlock(size_t block);
        // Files entry i under the columns of its gate instead of its old ones.
        void file(size_t i);
    };

    // Inline: every bullet asks every frame, and nearly always nothing is to be done.
    TargetIndex& refreshed() {
        if (m_built && m_stamp == m_layer->getChildOrderStamp() && m_prunedFrame == m_director->getTotalFrames())
            return *this;
        return refreshNow();
    }
    TargetIndex& refreshNow();
    void rebuild();
    // Where a new child of z-order `z` goes in `list`: after every listed child still on the
    // layer whose z is not above it.
    size_t insertionPoint(const List& list, int z) const;

    engine::Node* m_layer;
    const engine::Director* m_director;
    uint64_t m_stamp = 0;
    bool m_built = false;
    uint64_t m_prunedFrame = 0;
    List m_all;
    Watched m_players;
    Watched m_foes;
    BulletStore m_bullets;
};
