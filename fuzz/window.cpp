// window.txt, the window's place and size from the last run. Whatever it holds, a placement
// it gives lies within what a screen can be, writes back to itself, is read alike from the
// file, and fits every display with a window of the design's shape.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/desktop/WindowGeometry.h"
#include "platform/desktop/WindowState.h"

namespace {

using platform::PixelRect;
using platform::WindowGeometry;
using platform::WindowState;

bool withinScreens(const PixelRect& r) {
    const auto place = [](int v) { return v >= -WindowState::kLargestPosition && v <= WindowState::kLargestPosition; };
    return place(r.x) && place(r.y) && r.w >= WindowGeometry::kMinimumWindow.w && r.w <= WindowState::kLargestSide &&
           r.h >= WindowGeometry::kMinimumWindow.h && r.h <= WindowState::kLargestSide;
}

// A laptop alone, with a wide second display left of it, with one above it, and no display known.
const std::vector<std::vector<PixelRect>> kLayouts = {
    {{0, 0, 1366, 768}},
    {{0, 0, 1366, 768}, {-3840, 0, 3840, 2160}},
    {{0, 0, 1366, 768}, {0, -1080, 1920, 1080}},
    {},
};

bool inside(const PixelRect& r, const PixelRect& d) {
    return r.x >= d.x && r.y >= d.y && int64_t(r.x) + r.w <= int64_t(d.x) + d.w &&
           int64_t(r.y) + r.h <= int64_t(d.y) + d.h;
}

void checkFitted(const WindowState::Placement& saved) {
    for (const auto& displays : kLayouts) {
        const WindowState::Placement p = WindowState::fit(saved, displays);
        FUZZ_CHECK(p.fullScreen == saved.fullScreen);
        FUZZ_CHECK(int64_t(p.rect.w) * 5 == int64_t(p.rect.h) * 3);
        FUZZ_CHECK(p.rect.w >= WindowGeometry::kMinimumWindow.w);
        if (displays.empty()) {
            FUZZ_CHECK(p.rect.x == saved.rect.x && p.rect.y == saved.rect.y);
            continue;
        }
        const auto home = std::find_if(displays.begin(), displays.end(), [&](const PixelRect& d) { return inside(p.rect, d); });
        FUZZ_CHECK(home != displays.end());
        if (home != displays.end()) FUZZ_CHECK(p.rect.w <= WindowGeometry::initialSize(WindowGeometry::room(*home)).w);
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
