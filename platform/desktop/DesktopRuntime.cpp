#include "platform/desktop/DesktopRuntime.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "platform/AppEntry.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/controls/FixedStepClock.h"
#include "platform/desktop/FrameMonitor.h"
#include "platform/desktop/FramePacer.h"
#include "platform/controls/LifecycleTracker.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/desktop/SdlImageDecoder.h"
#include "platform/desktop/SdlLibraries.h"
#include "platform/controls/SaveNotice.h"
#include "platform/desktop/SeamWatch.h"
#include "platform/desktop/ScreenshotPlace.h"
#include "platform/desktop/SdlRenderBackend.h"
#include "platform/desktop/UnchangedFrameFilter.h"
#include "platform/desktop/WindowGeometry.h"
#include "platform/desktop/WindowKeeper.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/headless/StepLoop.h"

namespace platform {

namespace {

constexpr Uint32 kBackgroundWaitMs = 100;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string screenshotName(const std::string& dataFolder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "now";
    if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    return ScreenshotPlace::freeName(ScreenshotPlace::folder(dataFolder), stamp);
}

std::string dataFolder(const Options& options) {
    return options.dataDir.empty() ? engine::KeyValueStore::defaultDirectory() : options.dataDir;
}

int64_t clockSeed() {
    return int64_t(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::time(nullptr));
}

class DesktopSession {
public:
    DesktopSession(Application& app, const Options& options)
        : m_app(app), m_options(options), m_controls(KeyBindings::loadReporting(dataFolder(options))), m_keeper(dataFolder(options)) {
        m_controls.onFullScreen = [this] {
            m_keeper.toggleFullScreen(m_window);
            if (m_options.traceInput) std::printf("full screen %s\n", WindowKeeper::isFullScreen(m_window) ? "on" : "off");
        };
        m_controls.onScreenshot = [this] { m_screenshotPending = true; };
        m_controls.setBindingsFolder(dataFolder(options));
        m_controls.setTrace(options.traceInput);
    }
    ~DesktopSession();

    bool open(std::string& error);
    void loop(StepLoop& steps);

private:
    void handle(const SDL_Event& event, StepLoop& steps);
    void handleWindow(const SDL_WindowEvent& event, StepLoop& steps);
    void handleKey(const SDL_KeyboardEvent& event, bool down, StepLoop& steps);
    void keepShape(PixelSize size);
    // The room a display leaves for the window (nothing when it is unknown).
    static PixelSize roomOn(int display);
    // Resizing is bounded by the display the window is on now.
    void followDisplay();
    void apply(LifecycleTracker::Change change);
    engine::Vec2 toDesign(int x, int y) const;
    bool render();
    void saveScreenshot();
    void quit(const char* why);

    Application& m_app;
    const Options& m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SaveNotice m_saveNotice;
    std::unique_ptr<SdlRenderBackend> m_backend;
    std::unique_ptr<UnchangedFrameFilter> m_frames;
    bool m_vsync = false;
    PixelSize m_size;
    PixelSize m_refusedSize;  // a size the window manager insisted on: accepted as it is
    PixelSize m_room;         // the usable area of the window's display less the window frame
    LifecycleTracker m_lifecycle{m_options.keepRunning};
    bool m_minimized = false;
    bool m_needsRedraw = true;
    bool m_screenshotPending = false;
    DesktopControls m_controls;
    WindowKeeper m_keeper;
    FramePacer m_pacer{FixedStepClock::kStep};
    FrameMonitor m_monitor{m_options.stats};
    std::unique_ptr<SeamWatch> m_seams{m_options.checkSeams ? std::make_unique<SeamWatch>() : nullptr};
};

DesktopSession::~DesktopSession() {
    if (m_window) m_keeper.remember(m_window);
    m_frames.reset();
    m_backend.reset();  // its textures belong to the renderer
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

PixelSize DesktopSession::roomOn(int display) {
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
    return WindowGeometry::room({usable.x, usable.y, usable.w, usable.h});
}

void DesktopSession::followDisplay() {
    if (const PixelSize room = roomOn(SDL_GetWindowDisplayIndex(m_window)); room.w > 0) m_room = room;
}

bool DesktopSession::open(std::string& error) {
    m_room = roomOn(0);
    m_size = m_keeper.openingSize(WindowGeometry::initialSize(m_room));

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Hidden until the renderer exists: making an OpenGL renderer may rebuild the window, and
    // nobody should see (or click) the first one.
    m_window = SDL_CreateWindow("Tessaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_size.w, m_size.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, WindowGeometry::kMinimumWindow.w, WindowGeometry::kMinimumWindow.h);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0) m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_backend = std::make_unique<SdlRenderBackend>(m_renderer);
    m_frames = std::make_unique<UnchangedFrameFilter>(*m_backend);
    m_keeper.restore(m_window);
    SDL_ShowWindow(m_window);
    followDisplay();
    return true;
}

engine::Vec2 DesktopSession::toDesign(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return WindowGeometry::windowToLetterboxedDesign({float(x), float(y)}, {w, h}, engine::Director::shared().getWinSize());
}

void DesktopSession::keepShape(PixelSize size) {
    // Full screen takes the display's shape; the picture is letterboxed instead.
    if (WindowKeeper::isFullScreen(m_window)) return;
    const PixelSize wanted = WindowKeeper::fitRoom(WindowGeometry::keepAspect(size, m_size), m_room);
    if (wanted == size || size == m_refusedSize) {
        m_size = size;
        return;
    }
    m_refusedSize = size;
    m_size = wanted;
    SDL_SetWindowSize(m_window, wanted.w, wanted.h);
}

void DesktopSession::apply(LifecycleTracker::Change change) {
    if (change == LifecycleTracker::Change::EnterBackground) {
        m_controls.windowLeft(engine::Director::shared().getEventDispatcher());
        m_app.applicationDidEnterBackground();
    }
    if (change == LifecycleTracker::Change::EnterForeground) m_app.applicationWillEnterForeground();
}

void DesktopSession::handleWindow(const SDL_WindowEvent& event, StepLoop& steps) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        keepShape({event.data1, event.data2});
        m_keeper.windowChanged(m_window);
        break;
    case SDL_WINDOWEVENT_MOVED:
        m_keeper.windowChanged(m_window);
        followDisplay();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimized = true;
        apply(m_lifecycle.setMinimized(true));
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_minimized = false;
        apply(m_lifecycle.setMinimized(false));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        steps.touches().cancel(engine::Director::shared().getEventDispatcher());
        m_controls.letGo(engine::Director::shared().getEventDispatcher());
        apply(m_lifecycle.setFocused(false));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: apply(m_lifecycle.setFocused(true)); break;
    case SDL_WINDOWEVENT_CLOSE: quit("window closed"); break;
    default: break;
    }
    m_needsRedraw = true;
}

void DesktopSession::handleKey(const SDL_KeyboardEvent& event, bool down, StepLoop& steps) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    const SDL_Keycode key = event.keysym.sym;
    if (down && key == SDLK_q && (event.keysym.mod & KMOD_CTRL)) {
        quit("ctrl+q");
        return;
    }
    if (key == SDLK_MENU || key == SDLK_APPLICATION) {
        if (event.repeat) return;
        if (down)
            steps.touches().keyPressed(dispatcher, engine::KeyCode::Menu);
        else
            steps.touches().keyReleased(dispatcher, engine::KeyCode::Menu);
        return;
    }
    if (down && key == SDLK_F3 && !event.repeat) {
        m_monitor.toggleOverlay();
        return;
    }
    SDL_Event wrapped{};
    wrapped.key = event;
    m_controls.handle(wrapped, steps.touches(), dispatcher);
}

void DesktopSession::handle(const SDL_Event& event, StepLoop& steps) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    switch (event.type) {
    case SDL_QUIT: quit("window closed"); break;
    case SDL_WINDOWEVENT: handleWindow(event.window, steps); break;
    case SDL_KEYDOWN: handleKey(event.key, true, steps); break;
    case SDL_KEYUP: handleKey(event.key, false, steps); break;
    case SDL_MOUSEBUTTONDOWN:
        m_controls.mouseUsed();
        if (event.button.button == SDL_BUTTON_LEFT) steps.touches().press(dispatcher, toDesign(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK) steps.touches().move(dispatcher, toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            steps.touches().release(dispatcher, toDesign(event.button.x, event.button.y));
        break;
    default: m_controls.handle(event, steps.touches(), dispatcher); break;
    }
}

void DesktopSession::quit(const char* why) {
    if (m_options.traceInput) {
        std::printf("quit (%s)\n", why);
        std::fflush(stdout);
    }
    AppControl::requestQuit(0);
}

bool DesktopSession::render() {
    engine::Director& director = engine::Director::shared();
    m_backend->setDesignSize(director.getWinSize());
    WindowKeeper::letterbox(m_renderer);
    m_controls.beforeDraw();
    m_saveNotice.update();
    if (m_needsRedraw || m_screenshotPending || m_monitor.overlayDue()) m_frames->force();
    director.drawScene(*m_frames);
    if (!m_frames->passed()) return false;  // the same picture: the window keeps it
    m_monitor.drawOverlay(*m_backend);
    if (m_screenshotPending) saveScreenshot();
    if (m_seams) m_seams->check(m_renderer);
    SDL_RenderPresent(m_renderer);
    m_needsRedraw = false;
    return true;
}

void DesktopSession::saveScreenshot() {
    m_screenshotPending = false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    const int w = viewport.w, h = viewport.h;
    const std::string name = screenshotName(dataFolder(m_options));
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string why;
    bool saved = false;
    if (!shot)
        why = SDL_GetError();
    else if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
        why = std::string("cannot read the window's picture: ") + SDL_GetError();
    else
        saved = PngFile::save(shot, name, why);
    SDL_FreeSurface(shot);
    if (saved)
        std::printf("tessaro: saved %s\n", name.c_str());
    else
        std::fprintf(stderr, "tessaro: the screenshot %s was not saved: %s\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

void DesktopSession::loop(StepLoop& steps) {
    FixedStepClock clock;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    const auto limitReached = [&] { return m_options.frames && steps.stepsDone() >= uint64_t(*m_options.frames); };

    while (!AppControl::quitRequested() && !limitReached()) {
        SDL_Event event;
        if (m_lifecycle.inBackground() && SDL_WaitEventTimeout(&event, int(kBackgroundWaitMs))) handle(event, steps);
        while (SDL_PollEvent(&event)) handle(event, steps);

        const uint64_t now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / double(frequency);
        last = now;
        const bool background = m_lifecycle.inBackground();
        if (background || !engine::Director::shared().isAnimating()) {
            // Nothing moves; the picture is only repainted when the window asks for it.
            clock.reset();
            m_pacer.reset();
            if (m_needsRedraw && !m_minimized) render();
            if (!background) SDL_Delay(kBackgroundWaitMs / 10);
            continue;
        }
        m_monitor.beginSteps();
        for (int n = clock.advance(elapsed); n > 0 && !AppControl::quitRequested() && !limitReached(); --n) {
            m_controls.step(engine::Director::shared().getEventDispatcher(), float(FixedStepClock::kStep));
            steps.step();
        }
        m_monitor.beginDrawing();
        m_monitor.endFrame(render());
        // Also with vsync: a driver may claim it and return at once.
        m_pacer.waitForNextFrame();
    }
}

} // namespace

bool DesktopRuntime::displayAvailable() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

std::string DesktopRuntime::noDisplayMessage() {
    return "tessaro: there is no display to open the game window on.\n"
           "Pictures of the game can be made without one, for example:\n"
           "  tessaro --screenshot out.png --after 3\n"
           "  tessaro --screenshot battle.png --after 10 --level 1 --plane 0 --seed 1\n"
           "and the game runs without pictures with:  tessaro --headless --frames 600\n"
           "(see tessaro --help)\n";
}

int DesktopRuntime::run(Application& app, const Options& options) {
    if (!displayAvailable()) {
        // The game did not run: scripts and launchers must be able to tell.
        std::fputs(noDisplayMessage().c_str(), stderr);
        return 1;
    }
    std::optional<InputScript> script;
    std::string error;
    if (!HeadlessRuntime::loadInput(options, script, error)) {
        std::fprintf(stderr, "tessaro: %s\n", error.c_str());
        return 2;
    }
    SdlLibraries sdl(true);
    if (!sdl.ok()) {
        std::printf("tessaro: SDL cannot open a window (%s).\n%s", sdl.error().c_str(), noDisplayMessage().c_str());
        return 0;
    }
    int status = 0;
    {
        DesktopSession session(app, options);
        if (!session.open(error)) {
            std::printf("tessaro: SDL cannot open a window (%s).\n%s", error.c_str(), noDisplayMessage().c_str());
            return 0;
        }
        SdlImageDecoder::install();
        EngineSetup::apply(options, clockSeed());
        engine::AudioEngine::shared().setBackend(std::make_unique<SdlAudioBackend>());
        if (app.applicationDidFinishLaunching(options)) {
            StepLoop steps(std::move(script), options.traceInput, false);
            session.loop(steps);
            status = AppControl::quitRequested() ? AppControl::exitCode() : 0;
        } else {
            status = 1;
        }
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(nullptr);  // closes the mixer while SDL is up
    }
    return status;
}

} // namespace platform
