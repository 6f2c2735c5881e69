#include "platform/sim/SpendPolicy.h"

#include "engine/base/Ref.h"
#include "game/menus/RefitAttributeRow.h"
#include "game/menus/RefitLayer.h"

namespace platform::sim {

namespace {

struct PolicyRow {
    SpendPolicy::Kind kind;
    const char* name;
    SpendPolicy::Points order;  // rows by preference; unused for balanced
};

constexpr PolicyRow kPolicies[] = {
    {SpendPolicy::Kind::Balanced, "balanced", {RA_ARMOR, RA_ATTACK, RA_BONUS}},
    {SpendPolicy::Kind::Attack, "attack", {RA_ATTACK, RA_ARMOR, RA_BONUS}},
    {SpendPolicy::Kind::Armour, "armour", {RA_ARMOR, RA_ATTACK, RA_BONUS}},
};

const PolicyRow& rowOf(SpendPolicy::Kind kind) {
    for (const PolicyRow& row : kPolicies)
        if (row.kind == kind) return row;
    return kPolicies[0];
}

} // namespace

std::optional<SpendPolicy::Kind> SpendPolicy::parse(const std::string& name) {
    for (const PolicyRow& row : kPolicies)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

const char* SpendPolicy::name(Kind kind) { return rowOf(kind).name; }

std::optional<int> SpendPolicy::nextRow(Kind kind, const Points& shown, const Points& caps) {
    std::optional<int> best;
    for (int row : rowOf(kind).order) {
        const auto i = static_cast<size_t>(row);
        if (shown[i] >= caps[i]) continue;
        if (kind != Kind::Balanced) return row;
        if (!best || shown[i] < shown[static_cast<size_t>(*best)]) best = row;
    }
    return best;
}

int SpendPolicy::spend(Kind kind, CGlobalData& data) {
    // The dialog's working copy without its pictures: the same rule and the same store writes.
    auto dialog = engine::makeRef<RefitLayer>();
    int placed = 0;
    while (data.m_nPlayerPoint > 0) {
        Points shown{}, caps{};
        for (int row = 0; row < kRefitAttributeCount; ++row) {
            const REFIT_ATTRIBUTE_INFO& info = RefitAttributeRow::info(row);
            const auto i = static_cast<size_t>(row);
            shown[i] = dialog->m_selected.*info.mBase + dialog->m_nPlaced[i];
            caps[i] = dialog->m_selected.*info.mCap;
        }
        const std::optional<int> row = nextRow(kind, shown, caps);
        if (!row || !dialog->addPoint(*row)) break;
        ++placed;
    }
    return placed;
}

} // namespace platform::sim
