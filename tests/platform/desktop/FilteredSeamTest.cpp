#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/desktop/SdlRenderBackend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The window's renderer (OpenGL, linear filtering) drawing two map tiles cut from a sheet with
// transparent padding beside them, as the art pack lays them out. Runs without a display
// through SDL's offscreen video driver; skipped where no OpenGL renderer can be made.

using engine::Color4B;
using engine::RefPtr;

namespace {

constexpr Color4B kGround{200, 160, 100, 255};
constexpr int kFrameW = 480, kFrameH = 400, kSheetW = 512, kSheetH = 416;

// The frame at the sheet's top-left corner, transparent padding right of and below it.
RefPtr<engine::SpriteFrame> tileOfASheet() {
    engine::Image image{kSheetW, kSheetH, std::vector<uint8_t>(size_t(kSheetW) * kSheetH * 4, 0)};
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * kSheetW + x) * 4];
            p[0] = kGround.r, p[1] = kGround.g, p[2] = kGround.b, p[3] = kGround.a;
        }
    auto sheet = engine::makeRef<engine::Texture2D>("sheet", std::move(image));
    return engine::makeRef<engine::SpriteFrame>(sheet, engine::Rect{0, 0, kFrameW, kFrameH}, false, engine::Vec2{0, 0},
                                                engine::Size{kFrameW, kFrameH});
}

// The OpenGL driver keeps allocations of its own past SDL's shutdown, and is unloaded by then, so
// they cannot be suppressed by name: leak checking pauses while the driver is loaded and used.
// The backend's own drawing is leak-checked by the software renderer's tests.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

class FilteredSeam : public ::testing::Test {
protected:
    void SetUp() override {
        m_driver.emplace();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        m_video = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        m_window = SDL_CreateWindow("seam", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!m_renderer) GTEST_SKIP() << "no OpenGL renderer: " << SDL_GetError();
    }
    void TearDown() override {
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_driver.reset();
    }

    // Draws the scene into a w x h picture and reads it back, rows from the top.
    std::vector<Color4B> render(engine::Node* scene, int w, int h) {
        std::vector<Color4B> pixels(size_t(w) * h);
        SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return {};
        {
            platform::SdlRenderBackend backend(m_renderer);
            SDL_SetRenderTarget(m_renderer, target);
            engine::Renderer renderer;
            backend.submit(renderer.buildFrame(scene));
            SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
            SDL_SetRenderTarget(m_renderer, nullptr);
        }
        SDL_DestroyTexture(target);
        return pixels;
    }

    std::optional<DriverAllocations> m_driver;
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

bool isGround(Color4B c) {
    const auto off = [](int a, int b) { return std::abs(a - b) > 2; };
    return !off(c.r, kGround.r) && !off(c.g, kGround.g) && !off(c.b, kGround.b);
}

} // namespace

TEST_F(FilteredSeam, StackedTilesShowNoLineWhereTheyMeetNorAtTheSheetPadding) {
    struct Case {
        int w, h;      // output pixels for the 480 x 800 design frame
        float shift;   // design points the tiles have scrolled down
    };
    // Magnified like a phone (x2.4375) and a tall window (x2.79), and shrunk below one (x0.9),
    // with the join between pixel rows and on one.
    const Case cases[] = {{1170, 1950, 0.3f}, {1170, 1950, 137.77f}, {1341, 2235, 51.6f}, {432, 720, 0.0f},
                          {432, 720, 213.45f}};
    const auto frame = tileOfASheet();
    for (const Case& c : cases) {
        auto scene = engine::Scene::create();
        for (float y : {kFrameH / 2.0f, kFrameH * 1.5f}) {
            auto tile = engine::Sprite::createWithSpriteFrame(frame);
            tile->setPosition(kFrameW / 2.0f, y - c.shift);
            scene->addChild(tile);
        }
        const std::vector<Color4B> pixels = render(scene.get(), c.w, c.h);
        ASSERT_EQ(pixels.size(), size_t(c.w) * c.h);
        // Down a column inside the tiles (across their join) and down the rightmost column,
        // where the frame meets its padding: every covered pixel is plain ground.
        const int covered = int(c.h * (2 * kFrameH - c.shift) / 800.0f) - 1;
        for (int x : {c.w / 3, c.w - 1}) {
            int off = 0, firstRow = -1;
            for (int y = c.h - covered; y < c.h; ++y) {
                if (isGround(pixels[size_t(y) * c.w + x])) continue;
                if (off++ == 0) firstRow = y;
            }
            const Color4B first = firstRow < 0 ? kGround : pixels[size_t(firstRow) * c.w + x];
            EXPECT_EQ(off, 0) << c.w << "x" << c.h << " shifted " << c.shift << ", column " << x << ": first at row "
                              << firstRow << " (" << int(first.r) << "," << int(first.g) << "," << int(first.b) << ")";
        }
    }
}
