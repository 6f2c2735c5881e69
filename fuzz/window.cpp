// window.txt, the window's place and size from the last run. Whatever it holds, a placement
// it gives lies within what a screen can be, writes back to itself, is read alike from the
// file, and fits every display with a window of the design's shape.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/desktop/WindowGeometry.h"
#include "platform/desktop/WindowState.h"

namespace {

using platform::PixelRect;
using platform::PixelSize;
using platform::WindowGeometry;
using platform::WindowState;

bool withinScreens(const PixelRect& r) {
    const auto place = [](int v) { return v >= -WindowState::kLargestPosition && v <= WindowState::kLargestPosition; };
    return place(r.x) && place(r.y) && r.w >= WindowGeometry::kMinimumWindow.w && r.w <= WindowState::kLargestSide &&
           r.h >= WindowGeometry::kMinimumWindow.h && r.h <= WindowState::kLargestSide;
}

// A laptop, a wide second display left of the first, and no display known.
struct Display {
    PixelSize room;
    PixelRect bounds;
};
constexpr Display kDisplays[] = {
    {{1366, 704}, {0, 0, 1366, 768}},
    {{3840, 2100}, {-3840, 0, 3840, 2160}},
    {{0, 0}, {0, 0, 0, 0}},
};

void checkFitted(const WindowState::Placement& saved) {
    for (const Display& d : kDisplays) {
        const WindowState::Placement p = WindowState::fit(saved, d.room, d.bounds);
        FUZZ_CHECK(p.fullScreen == saved.fullScreen);
        FUZZ_CHECK(int64_t(p.rect.w) * 5 == int64_t(p.rect.h) * 3);
        FUZZ_CHECK(p.rect.w >= WindowGeometry::kMinimumWindow.w);
        if (d.room.w > 0) FUZZ_CHECK(p.rect.w <= WindowGeometry::initialSize(d.room).w);
        const bool centred = p.rect.x == -1 && p.rect.y == -1;
        const bool inside = p.rect.x >= d.bounds.x && p.rect.y >= d.bounds.y &&
                            int64_t(p.rect.x) + p.rect.w <= int64_t(d.bounds.x) + d.bounds.w &&
                            int64_t(p.rect.y) + p.rect.h <= int64_t(d.bounds.y) + d.bounds.h;
        FUZZ_CHECK(centred || inside);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static fuzz::ScratchDir scratch;
    const std::string input = fuzz::text(data, size);

    const auto placement = WindowState::parse(input);
    fuzz::ScratchDir::write(scratch.file(WindowState::kFileName), input);
    FUZZ_CHECK(WindowState::load(scratch.path()) == placement);
    if (!placement) return 0;
    FUZZ_CHECK(withinScreens(placement->rect));
    const auto again = WindowState::parse(WindowState::format(*placement));
    FUZZ_CHECK(again && *again == *placement);
    checkFitted(*placement);
    return 0;
}
