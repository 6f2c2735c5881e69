#pragma once
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CGameLayer;

namespace platform::sim {

// Something that hurts the plane on contact: an enemy bullet or rocket, or the body of an air
// enemy or helicopter. Half extents of its box; velocity in points per second.
struct Threat {
    engine::Vec2 center;
    engine::Vec2 velocity;
    engine::Vec2 half;
    int damage = 0;  // its attack before armour; 0 when not known
};

// Something the plane's guns can hit.
struct Target {
    engine::Node* node = nullptr;
    engine::Vec2 center;
    engine::Vec2 velocity;
    engine::Rect box;
    bool ground = false;
    bool boss = false;
};

struct SeenItem {
    engine::Vec2 center;
    engine::Vec2 velocity;
};

struct SeenPlayer {
    bool present = false;
    bool active = false;       // steerable (the game's active state)
    bool invulnerable = false;  // iron curtain on
    engine::Vec2 position;
    int hitPoints = 0;
    int maxHitPoints = 0;
};

// What a player sees of the battle in one frame: read from the battle layer's children and
// its on-screen nodes, never written.
struct BattleView {
    int gameState = 0;
    bool paused = false;
    SeenPlayer player;
    std::vector<Threat> threats;
    std::vector<Target> targets;
    std::vector<SeenItem> items;
    int superBombs = 0;
    bool bombButtonShown = false;
    engine::Vec2 bombButton;
    bool wuDiReady = false;      // the invincibility button is shown and cooled down
    engine::Vec2 wuDiButton;
    bool reviveOffered = false;
    engine::Vec2 declineButton;  // the revive offer's cancel button
    engine::Vec2 watchButton;    // and its watch button
    bool bombOffered = false;    // the offer of a bomb for a video, with its two buttons
    engine::Vec2 bombDeclineButton;
    engine::Vec2 bombWatchButton;
};

// The eyes: looks at the battle layer each frame and remembers where moving things were, to
// tell their speed. It keeps the nodes it remembers alive for one frame more than the battle
// does; battle objects have nothing to do on destruction, so this changes nothing in the game.
class BattleEyes {
public:
    BattleView look(const CGameLayer& layer, float dt);
    void forget() { m_trails.clear(); }

private:
    struct Trail {
        engine::RefPtr<engine::Node> node;
        engine::Vec2 position;
        bool seen = false;
    };
    // The node's speed since the last look, or `fallback` when it is new.
    engine::Vec2 velocityOf(engine::Node* node, float dt, engine::Vec2 fallback = {});
    void dropUnseen();

    // Looked up by node only (never walked in address order), so the view does not depend on
    // where the nodes happen to live in memory.
    std::unordered_map<const engine::Node*, Trail> m_trails;
};

} // namespace platform::sim
