/*
 * Plays the part of the host with overlays and its own clock. Requests from the game open an
 * overlay and set the time it has left; the step hook drives tick, which counts that time down and
 * closes the overlay at zero. Timeout, the close button and a lost overlay all end in finish,
 * where a video gives its answer and the wait for the next ready report starts. The quit question
 * runs beside this, outside the clock, and can be up together with an overlay.
 */
#include "platform/host/DesktopHostBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/base/Device.h"
#include "engine/scene/Scene.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/StepLoop.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/QuitConfirmOverlay.h"

namespace platform {

namespace {

constexpr int kWatched = 1;
constexpr int kClosedEarly = 0;

// The host's own words, in the device language.
struct HostTexts {
    const char* videoTitle;
    const char* videoCountdown;  // one integer: seconds left
    const char* videoClose;
    const char* interstitialTitle;
    const char* interstitialLine;
    const char* interstitialSkip;
    const char* noticeTitle;
    const char* noticeLine;
};

constexpr HostTexts kEnglish{
    "Rewarded video (simulated)",
    "Reward in %d s\nClosing now gives no reward",
    "Close",
    "Advertisement (simulated)",
    "Thanks for playing!",
    "Skip",
    "More games",
    "More games are on the way.",
};

constexpr HostTexts kChinese{
    "激励视频（模拟）",
    "%d 秒后获得奖励\n现在关闭将没有奖励",
    "关闭",
    "广告（模拟）",
    "感谢游玩！",
    "跳过",
    "更多游戏",
    "更多游戏敬请期待。",
};

const HostTexts& texts() {
    return engine::Device::getLanguage() == engine::LanguageType::Chinese ? kChinese : kEnglish;
}

std::string countdownLine(float remaining) {
    char line[160];
    // Rounds up, so the last second still reads 1: 4.2 gives 5, 0.3 gives 1, and the clamp keeps a
    // negative rest at 0.
    std::snprintf(line, sizeof line, texts().videoCountdown, static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
    return line;
}

} // namespace

void DesktopHostBridge::installFor(const Options& options) {
    if (options.noAds)
        HostBridge::install(nullptr);
    else
        HostBridge::install(std::make_unique<DesktopHostBridge>());
    // The host is looked up at each step rather than captured, so the hook outlives a replaced
    // host and does nothing when another kind is installed.
    StepLoop::setStepHook([](float dt) {
        if (DesktopHostBridge* host = installed()) host->tick(dt);
    });
}

DesktopHostBridge* DesktopHostBridge::installed() { return dynamic_cast<DesktopHostBridge*>(&HostBridge::get()); }

DesktopHostBridge::DesktopHostBridge() = default;

DesktopHostBridge::~DesktopHostBridge() {
    takeDownOverlay();
    // The question's second call-back captures this host, hence the detach before the host is
    // gone; the question itself is not removed from its scene here.
    if (QuitConfirmOverlay* question = std::exchange(m_pQuitQuestion, nullptr)) question->detach();
}

void DesktopHostBridge::takeDownOverlay() {
    HostOverlay* overlay = std::exchange(m_pOverlay, nullptr);
    if (!overlay) return;
    // Detached first: otherwise its destructor would run onGone and null m_pOverlay, which may by
    // then point at a newer overlay if something still held the old one.
    overlay->detach();
    overlay->removeFromParent();
}

void DesktopHostBridge::showAdvertisment() {
    // A video in front keeps its place; a notice gives way.
    if (m_show == Show::Video || m_show == Show::Interstitial) return;
    open(Show::Interstitial, kInterstitialSeconds);
}

void DesktopHostBridge::moreGame() {
    if (m_show != Show::None) return;
    open(Show::Notice, kNoticeSeconds);
}

void DesktopHostBridge::exitGame() {
    if (m_pQuitQuestion) return;
    askBeforeQuitting();
}

void DesktopHostBridge::askBeforeQuitting() {
    engine::Scene* scene = HostOverlay::targetScene();
    // Nothing on screen to ask on: the request is the answer.
    if (!scene) {
        AppControl::requestQuit(0);
        return;
    }
    auto question = QuitConfirmOverlay::create([] { AppControl::requestQuit(0); }, [this] { m_pQuitQuestion = nullptr; });
    m_pQuitQuestion = question.get();
    scene->addChild(question, QuitConfirmOverlay::kZOrder);
}

void DesktopHostBridge::showRewordAD() {
    // The game asks once per ready report; a second request during a video is the same video.
    if (m_show == Show::Video) return;
    // Negative stops the ready countdown; finish starts it again when this video ends.
    m_fReadyIn = -1.0f;
    open(Show::Video, kVideoSeconds);
}

void DesktopHostBridge::open(Show kind, float seconds) {
    // What this replaces can only be an interstitial or a notice, since the callers turn requests
    // away while a video shows, so no video loses its answer here.
    takeDownOverlay();
    m_show = kind;
    m_fRemaining = seconds;
    const HostTexts& t = texts();
    HostOverlay::Look look;
    switch (kind) {
    case Show::Video: look = {t.videoTitle, countdownLine(seconds), t.videoClose, true}; break;
    case Show::Interstitial: look = {t.interstitialTitle, t.interstitialLine, t.interstitialSkip, true}; break;
    case Show::Notice: look = {t.noticeTitle, t.noticeLine, "", false}; break;
    case Show::None: return;
    }
    auto overlay = HostOverlay::create(look, [this] { closeByPlayer(); }, [this] { m_pOverlay = nullptr; });
    m_pOverlay = overlay.get();
    // Without a scene it goes at once, and the next tick ends what it was to show.
    if (engine::Scene* scene = HostOverlay::targetScene()) scene->addChild(overlay, HostOverlay::kZOrder);
}

void DesktopHostBridge::closeByPlayer() {
    if (m_show != Show::None) finish(false);
}

void DesktopHostBridge::tick(float dt) {
    if (m_fReadyIn >= 0.0f && m_show != Show::Video) {
        m_fReadyIn -= dt;
        if (m_fReadyIn <= 0.0f) {
            // Reset before the report, so a video requested from inside it finds the countdown
            // already stopped and the report is not repeated.
            m_fReadyIn = -1.0f;
            Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
        }
    }
    if (m_show == Show::None) return;
    // A screen change that took the overlay away ends what it showed, unwatched.
    if (!overlayStillShown()) {
        finish(false);
        return;
    }
    m_fRemaining -= dt;
    if (m_fRemaining <= 0.0f) {
        finish(true);
        return;
    }
    if (m_show == Show::Video) m_pOverlay->setLine(countdownLine(m_fRemaining));
}

bool DesktopHostBridge::overlayStillShown() const {
    if (!m_pOverlay || !m_pOverlay->getParent()) return false;
    // On the scene a pending replace brings in, it is not running yet but still on its way.
    return m_pOverlay->isRunning() || m_pOverlay->getParent() == HostOverlay::targetScene();
}

void DesktopHostBridge::finish(bool watched) {
    // The state is cleared before the game hears the answer, so the game may ask for a new show
    // from inside that call.
    const Show shown = m_show;
    m_show = Show::None;
    takeDownOverlay();
    if (shown != Show::Video) return;
    // Set before the answer: a video requested during it switches the countdown off again, and a
    // later assignment would undo that.
    m_fReadyIn = kReadyDelay;
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, watched ? kWatched : kClosedEarly);
}

} // namespace platform
