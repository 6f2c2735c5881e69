#include "platform/sim/RateScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace platform::sim {

namespace {

// Five steps of ColorBrewer's PuOr: lost is orange, even is pale, won is purple.
constexpr RateScale::Colour kStops[] = {
    {0.902, 0.380, 0.004}, {0.992, 0.722, 0.388}, {0.969, 0.969, 0.969}, {0.698, 0.671, 0.824}, {0.369, 0.235, 0.600},
};

} // namespace

RateScale::Colour RateScale::of(double rate) {
    const double r = std::clamp(std::isfinite(rate) ? rate : 0.0, 0.0, 1.0);
    const double at = r * static_cast<double>(std::size(kStops) - 1);
    const auto i = std::min(static_cast<size_t>(at), std::size(kStops) - 2);
    const double t = at - static_cast<double>(i);
    const Colour& a = kStops[i];
    const Colour& b = kStops[i + 1];
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

std::string RateScale::css(const Colour& c) {
    char text[8];
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return text;
}

bool RateScale::wantsDarkInk(const Colour& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2] > 0.5; }

} // namespace platform::sim
