// One frame of 500 sprites drawn by the desktop backend on SDL's software renderer (the path
// of --screenshot), from scene walk to finished pixels.
#include <benchmark/benchmark.h>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/desktop/OffscreenCanvas.h"
#include "platform/desktop/SdlLibraries.h"

namespace {

// Draws an opaque disc on a clear 24 by 24 square: the squared distance limit of 110 keeps x
// within 2..22, so green runs from 138 to 238 and never wraps in its byte.
engine::RefPtr<engine::Texture2D> bulletPicture() {
    engine::Image image{24, 24, {}};
    // Pixels outside the disc stay fully transparent, since the loop skips them.
    image.rgba.assign(24 * 24 * 4, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int dx = x - 12, dy = y - 12;
            if (dx * dx + dy * dy > 110) continue;
            uint8_t* p = &image.rgba[size_t(y * 24 + x) * 4];
            p[0] = 255, p[1] = uint8_t(128 + x * 5), p[2] = 64, p[3] = 255;
        }
    return engine::makeRef<engine::Texture2D>("bullet", std::move(image));
}

// `turn`: every sprite at its own angle (the triangle path) instead of upright (picture copies).
engine::RefPtr<engine::Scene> sprites(int count, bool turn) {
    // A fixed seed gives each run the same scene. Turned sprites draw a third number each, so
    // their positions differ from the upright ones.
    engine::Random random(7);
    auto scene = engine::Scene::create();
    auto texture = bulletPicture();
    for (int i = 0; i < count; ++i) {
        auto s = engine::Sprite::createWithTexture(texture);
        s->setPosition(random.uniform() * 480, random.uniform() * 800);
        if (turn) s->setRotation(random.uniform() * 360);
        scene->addChild(s);
    }
    return scene;
}

void renderFrames(benchmark::State& state, bool turn) {
    platform::SdlLibraries sdl(false);
    platform::OffscreenCanvas canvas(480, 800);
    // SkipWithError() does not leave the function, hence the return before any scene is built.
    if (!sdl.ok() || !canvas.ok()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    // Built before the timed loop, so neither the picture nor the nodes count towards the frame
    // time.
    auto scene = sprites(int(state.range(0)), turn);
    engine::Renderer renderer;
    for (auto _ : state) {
        // Both halves are timed: the walk that builds the frame and the drawing of it.
        canvas.draw(renderer.buildFrame(scene.get()));
        // Reading the centre pixel makes the finished picture a used result.
        benchmark::DoNotOptimize(canvas.pixel(240, 400));
    }
    state.counters["sprites"] = double(state.range(0));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderSpritesUpright(benchmark::State& state) { renderFrames(state, false); }
void BM_RenderSpritesTurned(benchmark::State& state) { renderFrames(state, true); }

} // namespace

BENCHMARK(BM_RenderSpritesUpright)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSpritesTurned)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
