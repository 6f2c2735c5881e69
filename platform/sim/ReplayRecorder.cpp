#include "platform/sim/ReplayRecorder.h"

#include <cstdio>

#include "engine/assets/TextureCache.h"
#include "engine/base/Device.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/LocalDate.h"
#include "platform/headless/StepLoop.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/sim/ReplayOptions.h"

namespace platform::sim {

namespace {

// Ahead of every listener of the game, which uses the scene-graph band and small priorities.
constexpr int kRecorderPriority = -1000000;

std::string dayText(const CalendarDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

} // namespace

void ReplaySteps::install(std::function<void(uint64_t)> afterStep) {
    StepLoop::setStepHook([afterStep = std::move(afterStep)](float dt) {
        if (DesktopHostBridge* host = DesktopHostBridge::installed()) host->tick(dt);
        engine::TextureCache::shared().waitForAsyncLoads();
        if (afterStep) afterStep(engine::Director::shared().getTotalFrames());
    });
}

void ReplaySteps::remove() { StepLoop::setStepHook({}); }

std::vector<std::string> ReplayRecorder::replayArgs(const std::vector<std::string>& args) {
    return ReplayOptions::keep(args);
}

ReplayRecorder::ReplayRecorder(std::unique_ptr<Application> game, std::string path, std::vector<std::string> args,
                               std::string rules)
    : m_game(std::move(game)), m_path(std::move(path)), m_args(replayArgs(args)), m_rules(std::move(rules)) {
    m_writer.open(m_path);
}

ReplayRecorder::~ReplayRecorder() { finish(); }

uint64_t ReplayRecorder::frameNow() const { return engine::Director::shared().getTotalFrames(); }

bool ReplayRecorder::applicationDidFinishLaunching(const Options& options) {
    // The session's day and language become flags, so the replay runs in the same world.
    Options session = options;
    std::vector<std::string> args = m_args;
    if (!session.today) {
        const CalendarDate today = LocalDate::today();
        session.today = DateOption{today.year, today.month, today.day};
        args.insert(args.end(), {"--today", dayText(today)});
    }
    if (session.lang.empty()) {
        session.lang = engine::Device::getLanguage() == engine::LanguageType::Chinese ? "zh" : "en";
        args.insert(args.end(), {"--lang", session.lang});
    }
    m_writer.header(args, m_rules, engine::KeyValueStore::shared().toText());
    listen();
    ReplaySteps::install([this](uint64_t frame) { afterStep(frame); });
    const bool launched = m_game->applicationDidFinishLaunching(session);
    engine::TextureCache::shared().waitForAsyncLoads();
    m_bLaunched = true;
    return launched;
}

void ReplayRecorder::listen() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    m_touches = engine::EventListenerTouchOneByOne::create();
    m_touches->setSwallowTouches(false);
    const auto recordTouch = [this](const char* what) {
        return [this, what](engine::Touch* touch, engine::Event*) {
            if (touch->getID() == 0) m_writer.touch(frameNow(), what, touch->getLocation());
        };
    };
    m_touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (touch->getID() == 0) m_writer.touch(frameNow(), "down", touch->getLocation());
        return true;
    };
    m_touches->onTouchMoved = recordTouch("move");
    m_touches->onTouchEnded = recordTouch("up");
    // NOTE: a cancelled touch replays as a release; menus treat the two alike unless the finger
    // rests on a button when the window loses focus.
    m_touches->onTouchCancelled = recordTouch("up");
    dispatcher.addEventListenerWithFixedPriority(m_touches, kRecorderPriority);

    m_keys = engine::EventListenerKeyboard::create();
    // The game acts on releases only; a replayed key is pressed and released on that frame.
    m_keys->onKeyReleased = [this](int keyCode, engine::Event*) { m_writer.key(frameNow(), keyCode); };
    dispatcher.addEventListenerWithFixedPriority(m_keys, kRecorderPriority);
}

void ReplayRecorder::afterStep(uint64_t frame) {
    m_frames = frame;
    m_last = BattleDigest::take(frame);
    if (frame % ReplayFile::kDigestInterval == 0) m_writer.digest(m_last);
}

void ReplayRecorder::finish() {
    if (m_bFinished || !m_bLaunched) return;
    m_bFinished = true;
    if (m_frames % ReplayFile::kDigestInterval != 0) m_writer.digest(m_last);
    m_writer.end(m_frames);
    ReplaySteps::remove();
}

} // namespace platform::sim
