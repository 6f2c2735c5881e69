#pragma once
#include <array>
#include <span>
#include <vector>

#include "game/bosses/BossBase.h"

// The bosses built like CBossThree (levels 3 to 6): large armoured craft made of body pictures
// on a hidden base. In each fighting stage one part is the target (only a bullet on it counts);
// when a stage ends, parts change to damaged pictures, the boss may fly to a new point and an
// explosion of 11 plays hops over the target part; then the next stage begins, or the boss is
// hidden and removed a second later. The entry flight, the stage changes, the hits and the
// frame update live here; each boss adds its weapons and what is special about its parts.
class CBossThreeFamily : public BossBase {
public:
    static constexpr float kTopOffset = 70.0f;
    static constexpr float kEntryWait = 3.0f;
    static constexpr float kEntryScale = 1.0f;
    static constexpr int kExplosionPlays = 11;
    static constexpr float kRemoveDelay = 1.0f;
    // The stream sweeps start down-left, at (-1, -1).
    static constexpr engine::Vec2 kSweepStart{-1.0f, -1.0f};

    // A point on the screen: (x W, y H + h x the boss's content height + dy).
    struct ScreenPoint {
        float x;
        float y;
        float dy;
        float h = 0.0f;
    };
    // A body picture; `at` is a fraction of the content size. A part `onLowerEdge` sits at x of
    // `at` with its lower edge on the boss's lower edge.
    struct PartLayout {
        const char* frame;
        engine::Vec2 at;
        bool onLowerEdge = false;
    };
    struct PictureChange {
        int part;  // index into the parts
        const char* frame;
    };
    // What happens when a stage ends (the last one: the death).
    struct StageEnd {
        std::span<const PictureChange> pictures;
        bool stopEverything;  // every action of the boss; otherwise only the move loop
        float flyTime;        // 0: the boss stays where it is
        ScreenPoint flyTo;
    };
    // Wait 3 s; fly over to `over`; shrink to scale 1 while flying to `settle`; then, unless
    // `finalTime` is 0, fly to `finalPoint`; then stage 1 begins.
    struct Entry {
        ScreenPoint start;
        float startScale;
        float overTime;
        ScreenPoint over;
        float shrinkTime;
        float settleTime;
        ScreenPoint settle;
        float finalTime;
        ScreenPoint finalPoint;
    };
    struct Design {
        engine::Size contentSize;
        const char* baseFrame;
        int baseZ;
        int explosionZ;
        std::span<const PartLayout> parts;
        BossStages stages;
        std::array<int, BossStages::kMaxStages> targets;  // part index by stage
        std::array<StageEnd, BossStages::kMaxStages> ends;
        Entry entry;
        float startStageTime;
    };

    explicit CBossThreeFamily(const Design& design);

    void onEnter() override;

    bool isCheck() override;
    engine::Rect getCurBoundbox() override;
    void underAttack(int damage) override;
    // The explosion of a stage change or of the death around the target part, then
    // effectCallback.
    void runEffect() override;
    void bossUpdate(float dt) override;

    // Starts the stage that follows the current state (entering, or a stage change).
    void bossCallback();
    // The end of an explosion: the next stage after a stage change; after the death the boss is
    // hidden and removed 1 s later.
    void effectCallback();
    // Phase 9, off the battle layer, the level passed (or the endless schedules restarted).
    void removeSelf();

    const Design& getDesign() const { return m_design; }
    engine::Sprite* getPart(int index) const;
    engine::Sprite* getTargetPart() const { return m_pTarget; }
    int getDirectionCounter() const { return m_nDirection; }

protected:
    // Parts a boss adds beside the table's (turrets, a hit band), at entry.
    virtual void buildExtraParts() {}
    // Stage `stage` (0-based) begins: its loops and counters.
    virtual void beginStage(int stage) = 0;
    // Stage `stage` has ended; what the table does not say (turrets).
    virtual void endStageExtras(int /*stage*/) {}
    // The timed weapons of the frame update, by stage state.
    virtual void fireTimedWeapons(float dt) = 0;
    // The node whose box takes the hits; the target part unless a boss says otherwise.
    virtual const engine::Node* hitPart() const { return m_pTarget; }
    TintedParts tintedParts() const override;

    // Adds dt to `timer`; once it is above `period` it restarts at 0 and the answer is true.
    static bool tick(float& timer, float dt, float period);
    // A point of the boss's own area in the parent's coordinates.
    engine::Vec2 pointInParent(engine::Vec2 local) const;
    // A part's position in the parent's coordinates.
    engine::Vec2 partInParent(const engine::Node* part) const;
    engine::Vec2 screenPoint(const ScreenPoint& point) const;
    // (-1, -1) normalised, turned counter-clockwise by `stepDegrees` x the direction counter.
    engine::Vec2 sweepDirection(float stepDegrees) const;
    // The direction counter advances, wrapping from steps - 1 to 0.
    void advanceDirection(int steps);
    engine::RefPtr<engine::Action> moveLoop(float time, const ScreenPoint& first, const ScreenPoint& second) const;

    int m_nDirection = 0;          // direction counter of the streams
    float m_fSecondTime = 0.0f;    // the second weapon timer (stream or ring)
    BULLET_DATA m_streamData;      // the stream's record, refreshed before each burst

private:
    void buildParts();
    void runEntry();
    void endStage(int stage);

    const Design& m_design;
    std::vector<engine::RefPtr<engine::Sprite>> m_vParts;
    engine::Sprite* m_pTarget = nullptr;  // one of m_vParts, or none
};
