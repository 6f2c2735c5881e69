#pragma once
#include <array>
#include <optional>
#include <string>

class CGlobalData;

namespace platform::sim {

// How the campaign's player spends refit points after a mission, one point at a time through
// the game's own refit dialog (so its caps and its storing hold):
//   balanced: the attribute the plane shows fewest points in, ties in row order;
//   attack:   attack until its cap, then armour, then bonus attack;
//   armour:   armour until its cap, then attack, then bonus attack.
class SpendPolicy {
public:
    enum class Kind { Balanced, Attack, Armour };
    using Points = std::array<int, 3>;  // by refit row: armour, attack, bonus attack

    static std::optional<Kind> parse(const std::string& name);
    static const char* name(Kind kind);

    // The row the next point goes to, given what the plane shows and its caps; none when
    // every row is at its cap.
    static std::optional<int> nextRow(Kind kind, const Points& shown, const Points& caps);

    // Places every unspent point the selected plane has room for; the number placed.
    static int spend(Kind kind, CGlobalData& data);
};

} // namespace platform::sim
