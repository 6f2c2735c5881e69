#include "platform/desktop/WindowState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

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

WindowState::Placement WindowState::fit(const Placement& saved, PixelSize room, const PixelRect& display) {
    Placement p = saved;
    PixelSize size = WindowGeometry::keepAspect({saved.rect.w, saved.rect.h}, {saved.rect.w, 0});
    if (room.w > 0 && room.h > 0) {
        const PixelSize largest = WindowGeometry::initialSize(room);
        if (size.w > largest.w) size = largest;
    }
    p.rect.w = size.w;
    p.rect.h = size.h;
    const bool inside = display.w > 0 && p.rect.x >= display.x && p.rect.y >= display.y &&
                        p.rect.x + p.rect.w <= display.x + display.w && p.rect.y + p.rect.h <= display.y + display.h;
    if (!inside) p.rect.x = p.rect.y = -1;
    return p;
}

} // namespace platform
