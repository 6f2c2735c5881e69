#include "game/battle/CAssess.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"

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

void CAssess::createSprite(ASSESS_DATA data) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_data = data;
    initWithSpriteFrame(m_pFrameCache->getSpriteFrameByName(frameNameOf(m_data.mKind, m_szPrefix)));
    setPosition(m_data.mPosition);
    runAction(engine::Sequence::create(engine::ScaleTo::create(kSwellTime, kSwellScale),
                                       engine::ScaleTo::create(kSettleTime, 1.0f),
                                       engine::CallFunc::create([this] { removeCallback(); })));
}

void CAssess::removeCallback() { removeFromParentAndCleanup(true); }
