#pragma once
#include <array>
#include <string>

namespace platform::sim {

// The colour of a rate from 0 to 1, shared by the heat map picture and the HTML report: a
// diverging orange - pale grey - purple scale, which readers with red-green colour blindness
// still tell apart at both ends (a red-to-green one turns olive at both).
class RateScale {
public:
    using Colour = std::array<double, 3>;  // red, green, blue in 0..1

    static Colour of(double rate);
    // "#rrggbb"
    static std::string css(const Colour& colour);
    // Dark figures on light cells, white ones on dark cells.
    static bool wantsDarkInk(const Colour& colour);
};

} // namespace platform::sim
