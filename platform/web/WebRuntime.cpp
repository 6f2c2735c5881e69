#include "platform/web/WebRuntime.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cxxabi.h>
#include <filesystem>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/battle/CGameLayer.h"
#include "game/menus/CMainUILayer.h"
#include "game/player/CPlayerSprite.h"
#include "platform/AppEntry.h"
#include "platform/controls/FixedStepClock.h"
#include "platform/controls/LifecycleTracker.h"
#include "platform/controls/PlayerControls.h"
#include "platform/controls/SaveNotice.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/headless/StepLoop.h"
#include "platform/web/DensityGovernor.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebGlRenderBackend.h"
#include "platform/web/WebHostBridge.h"
#include "platform/web/WebImageDecoder.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPackCheck.h"
#include "platform/web/WebStoreSync.h"
#include "platform/web/WebViewport.h"

EM_JS(void, tessaro_page_error, (const char* message), {
    if (Module.tessaroShowError) Module.tessaroShowError(UTF8ToString(message));
    else console.error(UTF8ToString(message));
});

EM_JS(void, tessaro_page_ready, (), {
    if (Module.tessaroReady) Module.tessaroReady();
});

// Packs the loading screen waits for that the page has not written yet.
EM_JS(int, tessaro_page_packs_pending, (), { return Module.tessaroPacksPending ? Module.tessaroPacksPending() : 0; });

// Packs of the battle's pictures the page has not written yet (their stand-ins are shown).
EM_JS(int, tessaro_page_pictures_pending, (), { return Module.tessaroPicturesPending ? Module.tessaroPicturesPending() : 0; });

// A battle waits for its pictures: the page shows how far they are.
EM_JS(void, tessaro_page_battle_waits, (int waiting), {
    if (Module.tessaroBattleWaits) Module.tessaroBattleWaits(!!waiting);
});

EM_JS(double, tessaro_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

// The game has ended (the player quit on the main menu): the page goes back to where the
// player came from, as an app closes; with nowhere to go back to it says so.
EM_JS(void, tessaro_page_leave, (), {
    if (Module.tessaroLeave) Module.tessaroLeave();
});

// Pictures asked for by the page (Module.tessaroCapture): read while the frame that drew them
// is still in the drawing buffer.
EM_JS(int, tessaro_capture_wanted, (), { return Module.tessaroCaptureWaiters && Module.tessaroCaptureWaiters.length ? 1 : 0; });

EM_JS(void, tessaro_capture_now, (), {
    var picture = Module.canvas.toDataURL('image/png');
    var waiters = Module.tessaroCaptureWaiters;
    Module.tessaroCaptureWaiters = [];
    waiters.forEach(function(resolve) { resolve(picture); });
});

// Starts the game again from the saved progress, this tab now holding browser storage.
EM_JS(void, tessaro_page_restart_as_writer, (), {
    if (Module.tessaroRestartAsWriter) Module.tessaroRestartAsWriter();
});

EM_JS(void, tessaro_page_full_screen, (), {
    if (Module.tessaroToggleFullScreen) Module.tessaroToggleFullScreen();
});

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

class WebSession {
public:
    WebSession(Application& app, const Options& options, std::optional<InputScript> script)
        : m_app(app), m_stepLimit(options.frames ? uint64_t(*options.frames) : UINT64_MAX),
          m_steps(std::move(script), options.traceInput, false),
          m_input(m_steps, m_controls, [this](bool hidden) { setHidden(hidden); },
                  [this](bool focused) { setFocused(focused); }),
          m_store(engine::KeyValueStore::shared().filePath()), m_lifecycle(options.keepRunning),
          m_assetsDir(EngineSetup::assetsDir(options)) {
        m_controls.setTrace(options.traceInput);
        m_controls.onFullScreen = [] { tessaro_page_full_screen(); };
        // Most players of the page have a finger, not keys: the focus ring waits for a key.
        m_controls.mouseUsed();
    }

    bool open() { return m_backend.ok(); }
    void frame();
    // The page covers the game (the hint to turn the phone upright): it waits as when hidden.
    void setCovered(bool covered);
    void redraw() { m_needsRedraw = true; }
    void resize();
    // A picture's file replaced its stand-in (a path in the page's file system).
    void pictureArrived(const std::string& path);
    std::string stateJson() const;

private:
    void setHidden(bool hidden);
    void setFocused(bool focused);
    void apply(LifecycleTracker::Change change);
    void step();
    void render();
    // false while the page still fetches the sheets the loading screen asked for: the screen is
    // drawn, but no step runs, so its loads complete only once their files are there.
    bool dataIn();
    // Puts one arrived picture into the texture that showed its stand-in.
    void reloadArrivedPicture();
    // true while a battle is on, or about to start, and its pictures are not all in: no step
    // runs, so the fight never begins with stand-ins; the page shows the bar meanwhile.
    bool battleWaits();
    // The main menu is in front, with nothing of a battle or a mission choice to lose.
    bool onMainMenu() const;

    Application& m_app;
    uint64_t m_stepLimit;  // --frames: the picture holds after this many steps
    StepLoop m_steps;
    PlayerControls m_controls;
    WebInput m_input;
    WebStoreSync m_store;
    SaveNotice m_saveNotice{[this] { return m_store.problem(engine::KeyValueStore::shared()); }};
    WebGlRenderBackend m_backend{kCanvas};
    // A browser's frames come late now and then (a busy phone, a collection of garbage): a
    // quarter of a second of lag is run off by the next frames instead of slowing the game.
    FixedStepClock m_clock{0.25};
    // A hidden tab stops, as a minimised window; one without focus too, unless ?keep-running.
    LifecycleTracker m_lifecycle;
    std::string m_assetsDir;
    std::vector<std::string> m_arrivedPictures;
    WebViewport::Frame m_frame;
    DensityGovernor m_density{WebViewport::kMaxDensity};
    double m_last = emscripten_get_now();
    bool m_needsRedraw = true;
    bool m_announced = false;
    bool m_hidden = false;
    bool m_covered = false;
    bool m_dataIn = false;
    bool m_battleWaited = false;
    uint64_t m_frames = 0;
};

std::unique_ptr<WebSession> g_session;

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (g_session) g_session->resize();
    return EM_FALSE;
}

void runFrame() {
    if (g_session) g_session->frame();
}

void pageCovered(bool covered) {
    if (g_session) g_session->setCovered(covered);
}

void pageRedraw() {
    if (g_session) g_session->redraw();
}

void pagePictureArrived(const char* path) {
    if (g_session && path) g_session->pictureArrived(path);
}

void WebSession::resize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#stage", &width, &height);
    const engine::Size design = engine::Director::shared().getWinSize();
    m_frame = WebViewport::fit(width, height, std::min(tessaro_device_pixel_ratio(), m_density.density()), design);
    emscripten_set_element_css_size(kCanvas, m_frame.cssWidth, m_frame.cssHeight);
    emscripten_set_canvas_element_size(kCanvas, m_frame.pixelWidth, m_frame.pixelHeight);
    m_backend.setOutputSize(m_frame.pixelWidth, m_frame.pixelHeight);
    m_input.setFrame(m_frame, design);
    m_needsRedraw = true;
}

void WebSession::setHidden(bool hidden) {
    if (hidden) {
        m_input.cancelTouch();
        m_controls.letGo(engine::Director::shared().getEventDispatcher());
    }
    m_hidden = hidden;
    apply(m_lifecycle.setMinimized(m_hidden || m_covered));
}

void WebSession::setCovered(bool covered) {
    if (covered) {
        m_input.cancelTouch();
        m_controls.letGo(engine::Director::shared().getEventDispatcher());
    }
    m_covered = covered;
    apply(m_lifecycle.setMinimized(m_hidden || m_covered));
}

void WebSession::setFocused(bool focused) {
    if (!focused) {
        m_input.cancelTouch();
        m_controls.letGo(engine::Director::shared().getEventDispatcher());
    }
    apply(m_lifecycle.setFocused(focused));
}

void WebSession::apply(LifecycleTracker::Change change) {
    // Left in a battle in play, the game opens its pause menu: the player comes back to it,
    // not to the fight.
    if (change == LifecycleTracker::Change::EnterBackground) {
        m_controls.windowLeft(engine::Director::shared().getEventDispatcher());
        m_app.applicationDidEnterBackground();
    }
    if (change == LifecycleTracker::Change::EnterForeground) m_app.applicationWillEnterForeground();
    m_needsRedraw = true;
}

void WebSession::step() {
    m_controls.step(engine::Director::shared().getEventDispatcher(), float(FixedStepClock::kStep), m_input.stick());
    m_steps.step();
}

void WebSession::render() {
    engine::Director& director = engine::Director::shared();
    m_backend.setDesignSize(director.getWinSize());
    m_controls.beforeDraw();
    m_saveNotice.update();
    director.drawScene(m_backend);
    if (tessaro_capture_wanted()) tessaro_capture_now();
    m_needsRedraw = false;
    ++m_frames;
    if (!m_announced) {
        m_announced = true;
        tessaro_page_ready();
    }
}

bool WebSession::dataIn() {
    if (m_dataIn || tessaro_page_packs_pending() > 0) return m_dataIn;
    const std::string problem = WebPackCheck::checkAll("/");
    if (problem.empty()) return m_dataIn = true;
    emscripten_cancel_main_loop();
    tessaro_page_error(("Tessaro cannot start: " + problem + ". Reload the page; if this stays, the site is missing files.").c_str());
    return false;
}

void WebSession::pictureArrived(const std::string& path) { m_arrivedPictures.push_back(path); }

void WebSession::reloadArrivedPicture() {
    if (m_arrivedPictures.empty()) return;
    const std::string path = m_arrivedPictures.front();
    m_arrivedPictures.erase(m_arrivedPictures.begin());
    // The texture's name is the path under the art pack (a folder of the page's root, where the
    // program runs); a picture never loaded needs nothing.
    const std::filesystem::path root = std::filesystem::path("/") / m_assetsDir;
    const std::string name = std::filesystem::path(path).lexically_relative(root).generic_string();
    if (name.empty() || name.compare(0, 2, "..") == 0) return;
    if (engine::TextureCache::shared().getTextureForKey(name) && !engine::TextureCache::shared().reload(name))
        std::printf("tessaro: the picture %s arrived but could not be shown\n", name.c_str());
    m_needsRedraw = true;
}

bool WebSession::battleWaits() {
    const bool waits = CGameLayer::getInstance() && (tessaro_page_pictures_pending() > 0 || !m_arrivedPictures.empty());
    if (waits != m_battleWaited) {
        m_battleWaited = waits;
        tessaro_page_battle_waits(waits ? 1 : 0);
    }
    return waits;
}

bool WebSession::onMainMenu() const {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene && !scene->getChildren().empty() && CMainUILayer::getInstance() &&
           scene->getChildren().front().get() == CMainUILayer::getInstance();
}

void WebSession::frame() {
    const double now = emscripten_get_now();
    const double elapsed = (now - m_last) / 1000.0;
    m_last = now;
    m_input.pollGamepads();
    reloadArrivedPicture();
    if (m_lifecycle.inBackground() || !engine::Director::shared().isAnimating() || !dataIn() || battleWaits()) {
        m_clock.reset();
        if (m_needsRedraw && !m_lifecycle.inBackground()) render();
    } else {
        for (int n = m_clock.advance(elapsed); n > 0 && m_steps.stepsDone() < m_stepLimit; --n) step();
        if (m_density.frame(elapsed)) {
            std::printf("tessaro: frames are slow: drawing at %.1f pixels per CSS pixel\n", m_density.density());
            resize();
        }
        render();
    }
    m_store.afterFrame();
    if (m_store.freed() && onMainMenu()) {
        emscripten_cancel_main_loop();
        tessaro_page_restart_as_writer();
        return;
    }
    if (AppControl::quitRequested()) {
        emscripten_cancel_main_loop();
        tessaro_page_leave();
    }
}

std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

std::string WebSession::stateJson() const {
    engine::Director& director = engine::Director::shared();
    std::string layer = "none";
    if (engine::Scene* scene = director.getRunningScene()) {
        const engine::Node& shown = scene->getChildren().empty() ? *scene : *scene->getChildren().front();
        layer = demangled(typeid(shown));
    }
    char json[1024];
    const auto* host = dynamic_cast<const WebHostBridge*>(&HostBridge::get());
    engine::Vec2 player{-1, -1};
    if (CGameLayer* battle = CGameLayer::getInstance(); battle && battle->m_pPlayer) player = battle->m_pPlayer->getPosition();
    std::snprintf(json, sizeof json,
                  "{\"layer\":\"%s\",\"steps\":%llu,\"frames\":%llu,\"drawCalls\":%d,\"background\":%s,"
                  "\"playerX\":%.2f,\"playerY\":%.2f,\"syncs\":%d,\"failedSyncs\":%d,\"pixelWidth\":%d,\"pixelHeight\":%d,"
                  "\"exitRequests\":%d,\"front\":\"%s\",\"focusShown\":%s,\"readOnly\":%s,\"saveNotice\":%s}",
                  layer.c_str(), static_cast<unsigned long long>(m_steps.stepsDone()),
                  static_cast<unsigned long long>(m_frames), m_backend.drawCalls(),
                  m_lifecycle.inBackground() ? "true" : "false", player.x, player.y, WebStoreSync::completedSyncs(),
                  WebStoreSync::failedSyncs(), m_frame.pixelWidth, m_frame.pixelHeight,
                  host ? host->exitRequests() : -1, FrontDialog::name(m_controls.front().kind),
                  m_controls.focus().shown() ? "true" : "false", m_store.readOnly() ? "true" : "false",
                  m_saveNotice.band() ? "true" : "false");
    return json;
}

int64_t clockSeed() {
    return int64_t(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::time(nullptr));
}

} // namespace

void WebRuntime::showPageError(const std::string& message) { tessaro_page_error(message.c_str()); }

bool WebRuntime::start(Application& app, const Options& options) {
    const std::string problem = WebPackCheck::checkAll("/");
    if (!problem.empty()) {
        showPageError("Tessaro cannot start: " + problem + ". Reload the page; if this stays, the site is missing files.");
        return false;
    }
    std::optional<InputScript> script;
    std::string error;
    if (!HeadlessRuntime::loadInput(options, script, error)) {
        showPageError("Tessaro cannot start: " + error);
        return false;
    }
    WebImageDecoder::install();
    engine::TextureCache::shared().setLoaderThread(false);
    Options web = options;
    if (web.dataDir.empty()) web.dataDir = kDataDir;
    EngineSetup::apply(web, clockSeed());
    WebHostBridge::installFor(web);
    engine::AudioEngine::shared().setBackend(std::make_unique<WebAudioBackend>());
    if (!app.applicationDidFinishLaunching(web)) {
        showPageError("Tessaro could not start.");
        return false;
    }
    g_session = std::make_unique<WebSession>(app, web, std::move(script));
    if (!g_session->open()) {
        g_session.reset();
        showPageError("Tessaro needs WebGL, which this browser does not give the page.");
        return false;
    }
    g_session->resize();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_main_loop(runFrame, 0, 0);
    return true;
}

std::string WebRuntime::stateJson() { return g_session ? g_session->stateJson() : "{}"; }

} // namespace platform

// The page's hint over the game comes and goes (a phone turned on its side and back).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_page_covered(int covered) { platform::pageCovered(covered != 0); }

// The page wants a picture of the game, also while nothing moves.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_page_redraw() { platform::pageRedraw(); }

// A picture the page fetched behind the menu is in its file system, over its stand-in.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_picture_arrived(const char* path) { platform::pagePictureArrived(path); }
