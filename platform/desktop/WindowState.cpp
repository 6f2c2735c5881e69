#include "platform/desktop/WindowState.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

int64_t overlap(const PixelRect& a, const PixelRect& b) {
    const int64_t w = std::min<int64_t>(int64_t(a.x) + a.w, int64_t(b.x) + b.w) - std::max(a.x, b.x);
    const int64_t h = std::min<int64_t>(int64_t(a.y) + a.h, int64_t(b.y) + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool inside(const PixelRect& r, const PixelRect& display) {
    return r.x >= display.x && r.y >= display.y && int64_t(r.x) + r.w <= int64_t(display.x) + display.w &&
           int64_t(r.y) + r.h <= int64_t(display.y) + display.h;
}

// The display the window overlaps most; the primary (first) when it overlaps none, as when the
// display it was on is gone.
const PixelRect* displayOf(const PixelRect& window, std::span<const PixelRect> displays) {
    const PixelRect* best = displays.empty() ? nullptr : &displays.front();
    int64_t most = 0;
    for (const PixelRect& d : displays) {
        const int64_t shared = overlap(window, d);
        if (shared > most) most = shared, best = &d;
    }
    return best;
}

} // namespace

std::optional<WindowState::Placement> WindowState::parse(const std::string& text) {
    std::istringstream in(text);
    long long x = 0, y = 0, w = 0, h = 0, full = 0;
    std::string extra;
    if (!(in >> x >> y >> w >> h >> full) || (in >> extra)) return std::nullopt;
    if (w < WindowGeometry::kMinimumWindow.w || h < WindowGeometry::kMinimumWindow.h) return std::nullopt;
    if (full != 0 && full != 1) return std::nullopt;
    // Brought to what a screen can be before any sum of them is made.
    Placement p;
    p.rect.x = int(std::clamp(x, -kLargestPosition, kLargestPosition));
    p.rect.y = int(std::clamp(y, -kLargestPosition, kLargestPosition));
    p.rect.w = int(std::min(w, kLargestSide));
    p.rect.h = int(std::min(h, kLargestSide));
    p.fullScreen = full == 1;
    return p;
}

std::string WindowState::format(const Placement& p) {
    std::ostringstream out;
    out << p.rect.x << ' ' << p.rect.y << ' ' << p.rect.w << ' ' << p.rect.h << ' ' << (p.fullScreen ? 1 : 0) << '\n';
    return out.str();
}

std::optional<WindowState::Placement> WindowState::load(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / kFileName);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

bool WindowState::save(const std::string& folder, const Placement& placement) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(std::filesystem::path(folder) / kFileName, std::ios::trunc);
    out << format(placement);
    return bool(out.flush());
}

WindowState::Placement WindowState::fit(const Placement& saved, std::span<const PixelRect> displays) {
    Placement p = saved;
    const PixelRect* home = displayOf(saved.rect, displays);
    const PixelSize room = home ? WindowGeometry::room(*home) : PixelSize{};
    PixelSize size = WindowGeometry::keepAspect({saved.rect.w, saved.rect.h}, {saved.rect.w, 0});
    if (room.w > 0 && room.h > 0) {
        const PixelSize largest = WindowGeometry::initialSize(room);
        if (size.w > largest.w) size = largest;
    }
    p.rect.w = size.w;
    p.rect.h = size.h;
    if (home && !inside(p.rect, *home)) {
        p.rect.x = home->x + (home->w - size.w) / 2;
        p.rect.y = home->y + (home->h - size.h) / 2;
    }
    return p;
}

} // namespace platform
