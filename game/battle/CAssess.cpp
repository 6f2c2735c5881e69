#include "game/battle/CAssess.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/battle/CGameLayer.h"

CAssess::CAssess() = default;
CAssess::~CAssess() = default;

engine::RefPtr<CAssess> CAssess::createAssess(ASSESS_DATA data) {
    auto assess = engine::makeRef<CAssess>();
    assess->createSprite(data);
    return assess;
}

std::string CAssess::frameNameOf(int kind, const std::string& prefix) {
    char name[192];
    std::snprintf(name, sizeof name, "%s%s%02d.png", prefix.c_str(), "Assess", kind + 1);
    return name;
}

namespace {

// The centre's range that keeps a half-extent `half` inside [0, length] (the middle when it
// cannot fit).
float inside(float value, float half, float length) {
    if (2 * half >= length) return length / 2;
    return std::clamp(value, half, length - half);
}

} // namespace

engine::Vec2 CAssess::keptClear(engine::Vec2 wanted, engine::Size size, engine::Size window,
                                const std::vector<engine::Rect>& buttons) {
    const float halfW = size.width * kSwellScale / 2, halfH = size.height * kSwellScale / 2;
    engine::Vec2 at{inside(wanted.x, halfW, window.width), inside(wanted.y, halfH, window.height)};
    for (const engine::Rect& button : buttons) {
        const engine::Rect box{at.x - halfW, at.y - halfH, 2 * halfW, 2 * halfH};
        if (!box.intersectsRect(button)) continue;
        const float above = button.getMaxY() + halfH + 1, below = button.getMinY() - halfH - 1;
        const bool aboveFits = above + halfH <= window.height, belowFits = below - halfH >= 0;
        if (aboveFits && (!belowFits || above - at.y <= at.y - below))
            at.y = above;
        else if (belowFits)
            at.y = below;
    }
    return at;
}

void CAssess::createSprite(ASSESS_DATA data) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_data = data;
    initWithSpriteFrame(m_pFrameCache->getSpriteFrameByName(frameNameOf(m_data.mKind, m_szPrefix)));
    const CGameLayer* battle = CGameLayer::getInstance();
    const std::vector<engine::Rect> none;
    setPosition(keptClear(m_data.mPosition, getContentSize(), m_winSize, battle ? battle->buttonBoxes() : none));
    runAction(engine::Sequence::create(engine::ScaleTo::create(kSwellTime, kSwellScale),
                                       engine::ScaleTo::create(kSettleTime, 1.0f),
                                       engine::CallFunc::create([this] { removeCallback(); })));
}

void CAssess::removeCallback() { removeFromParentAndCleanup(true); }
