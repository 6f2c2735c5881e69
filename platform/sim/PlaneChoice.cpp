/*
 * Compares planes by the sum of their shown points, applying the same placed refit points to each,
 * so only the planes' own data makes the difference.
 */
#include "platform/sim/PlaneChoice.h"

#include "game/data/CGlobalData.h"
#include "game/menus/RefitAttributeRow.h"

namespace platform::sim {

int PlaneChoice::strength(const PLAYER_DATA& plane, int armour, int attack, int bonus) {
    return RefitAttributeRow::shownPoints(plane, RA_ARMOR, armour) + RefitAttributeRow::shownPoints(plane, RA_ATTACK, attack) +
           RefitAttributeRow::shownPoints(plane, RA_BONUS, bonus);
}

int PlaneChoice::choose(CGlobalData& data, int current) {
    auto strengthOf = [&data](int kind) {
        const PLAYER_DATA plane = data.getDataByKind(static_cast<PLAYER_KINDS>(kind));
        return strength(plane, data.m_nPlayerArmor, data.m_nPlayerAttack, data.m_nPlayerBouns);
    };
    int chosen = current;
    // Starting from the current plane makes it win ties: against a current 12, planes with 12, 14
    // and 13 leave the one with 14 chosen.
    int best = strengthOf(current);
    for (int kind = 0; kind < kPlayerKindCount; ++kind) {
        if (kind == current || !data.getPlayerOwn(static_cast<PLAYER_KINDS>(kind))) continue;
        if (const int s = strengthOf(kind); s > best) {
            best = s;
            chosen = kind;
        }
    }
    return chosen;
}

} // namespace platform::sim
