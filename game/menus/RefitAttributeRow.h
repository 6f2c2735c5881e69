#pragma once
#include <array>

#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/data/CGlobalData.h"

// The three refit attributes in row order, with what each row needs: its icon, the plane's
// base and cap of it, and the refit points CGlobalData keeps for it.
enum REFIT_ATTRIBUTE : int { RA_ARMOR = 0, RA_ATTACK = 1, RA_BONUS = 2 };
constexpr int kRefitAttributeCount = 3;

struct REFIT_ATTRIBUTE_INFO {
    const char* mIcon;
    int PLAYER_DATA::*mBase;
    int PLAYER_DATA::*mCap;
    int CGlobalData::*mPlaced;
};

// One attribute row of the plane panel and of the refit dialog: the "Property_BG.png" track
// with a cap bar under a value bar, both filling from the left, and the left end cap on top.
// A bar shows 5 % per point, so 20 points fill it.
class RefitAttributeRow {
public:
    static constexpr float kPercentPerPoint = 5.0f;

    static const REFIT_ATTRIBUTE_INFO& info(int attribute);
    // min(base + placed, cap): what a plane shows of an attribute.
    static int shownPoints(const PLAYER_DATA& plane, int attribute, int placed);

    // Builds the row; the caller places it (`track()`) and adds it to its parent.
    RefitAttributeRow();

    engine::Sprite* track() const { return m_pTrack.get(); }
    engine::ProgressTimer* capBar() const { return m_pCapBar; }
    engine::ProgressTimer* valueBar() const { return m_pValueBar; }

    void setCap(int points);
    void setPoints(int points);

private:
    engine::RefPtr<engine::Sprite> m_pTrack;
    engine::ProgressTimer* m_pCapBar = nullptr;
    engine::ProgressTimer* m_pValueBar = nullptr;
};
