#pragma once
// A plain layer standing in for the battle layer, with the boss hit-point bar the battle layer
// would make (hidden, tags 10085-10087), the art pack's frames, and CGlobalData on a level.
#include <functional>
#include <numeric>
#include <set>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/GameWorld.h"
#include "game/bosses/BossBase.h"
#include "game/projectiles/CBullet.h"

class BossTest : public gameworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        StartScene::loadSheetsNow();
        setLevel(2);
        scene = runEmptyScene();
        layer = engine::Layer::create();
        scene->addChild(layer);
        buildBar();
        audio = engine::AudioEngine::shared().recording();
    }

    void setLevel(int level) {
        data->setLevelID(static_cast<unsigned>(level - 1));
        data->resetLevelScore();
        data->m_bLevelPassed = false;
        data->m_bReloadSchedule = false;
    }

    void buildBar() {
        barFrame = engine::Sprite::create("bossHP_bottom.png");
        barFrame->setVisible(false);
        layer->addChild(barFrame, 62, 10085);
        barFill = engine::ProgressTimer::create(engine::Sprite::create("Volume_bar.png"));
        barFill->setType(engine::ProgressTimer::Type::Bar);
        barFill->setPercentage(37);
        barFill->setVisible(false);
        layer->addChild(barFill, 63, 10086);
        barTitle = engine::Sprite::create("bossHP_title.png");
        barTitle->setVisible(false);
        layer->addChild(barTitle, 63, 10087);
    }

    template <class T>
    engine::RefPtr<T> addBoss(engine::RefPtr<T> boss) {
        layer->addChild(boss, 34);
        return boss;
    }

    // Every enemy bullet seen on the layer, in order, with the frame it appeared on and the
    // place it started from.
    struct Shot {
        engine::RefPtr<CBullet> bullet;
        int frame;
        engine::Vec2 start;
        BULLET_DATA data;
        int z;
    };

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            gameworld::stepFrames(1);
            ++frame;
            noteShots();
        }
    }
    void noteShots() {
        for (const auto& child : layer->getChildren()) {
            if (child->getTag() != 30000 || !m_seen.insert(child.get()).second) continue;
            auto* bullet = dynamic_cast<CBullet*>(child.get());
            if (!bullet) continue;
            // Updates scheduled during a step begin on the next, so a new bullet has not moved yet.
            m_keep.push_back(child);
            shots.push_back({engine::RefPtr<CBullet>(bullet), frame, bullet->getPosition(), bullet->getData(),
                             child->getLocalZOrder()});
        }
    }
    // The shots that match `pred`.
    std::vector<Shot> shotsWhere(const std::function<bool(const Shot&)>& pred) const {
        std::vector<Shot> found;
        for (const Shot& shot : shots)
            if (pred(shot)) found.push_back(shot);
        return found;
    }
    void forgetShots() { shots.clear(); }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until `done` holds, at most `maxSeconds`; true when it came.
    bool stepUntil(const std::function<bool()>& done, float maxSeconds = 30.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    bool stepUntilStage(const BossBase* boss, int stageState, float maxSeconds = 30.0f) {
        return stepUntil([boss, stageState] { return boss->getStageState() == stageState; }, maxSeconds);
    }

    // A stand-in for the player plane: enough for the aimed weapons.
    engine::RefPtr<engine::Node> placePlayer(engine::Vec2 at) {
        auto player = engine::Node::create();
        player->setPosition(at);
        layer->addChild(player, 42, 20000);
        return player;
    }

    int airSent() const { return std::accumulate(data->m_vAirCount.begin(), data->m_vAirCount.end(), 0); }
    float barPercent() const { return barFill->getPercentage(); }
    bool onLayer(const engine::Node* node) const { return node && node->getParent() == layer.get(); }
    size_t countTagged(int tag) const {
        size_t n = 0;
        for (const auto& child : layer->getChildren()) n += child->getTag() == tag;
        return n;
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<engine::Sprite> barFrame;
    engine::RefPtr<engine::ProgressTimer> barFill;
    engine::RefPtr<engine::Sprite> barTitle;
    engine::RecordingAudioBackend* audio = nullptr;
    std::vector<Shot> shots;
    int frame = 0;

private:
    std::set<const engine::Node*> m_seen;
    std::vector<engine::RefPtr<engine::Node>> m_keep;  // so no address comes back for a new bullet
};
