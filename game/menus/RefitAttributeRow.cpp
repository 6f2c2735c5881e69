#include "game/menus/RefitAttributeRow.h"

#include <algorithm>

namespace {

const std::array<REFIT_ATTRIBUTE_INFO, kRefitAttributeCount> kAttributes = {{
    {"fangyu.png", &PLAYER_DATA::mBaseArmor, &PLAYER_DATA::mMaxArmor, &CGlobalData::m_nPlayerArmor},
    {"zidanhuoli.png", &PLAYER_DATA::mBaseAttack, &PLAYER_DATA::mMaxAttack, &CGlobalData::m_nPlayerAttack},
    {"teshuwuqi.png", &PLAYER_DATA::mBaseBonus, &PLAYER_DATA::mMaxBonus, &CGlobalData::m_nPlayerBouns},
}};

engine::RefPtr<engine::ProgressTimer> makeBar(const char* frame, engine::Size track) {
    auto bar = engine::ProgressTimer::create(engine::Sprite::create(frame));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setAnchorPoint({0.0f, 0.5f});
    bar->setPosition(0.0f, track.height / 2);
    return bar;
}

} // namespace

const REFIT_ATTRIBUTE_INFO& RefitAttributeRow::info(int attribute) {
    return kAttributes[static_cast<size_t>(std::clamp(attribute, 0, kRefitAttributeCount - 1))];
}

int RefitAttributeRow::shownPoints(const PLAYER_DATA& plane, int attribute, int placed) {
    const REFIT_ATTRIBUTE_INFO& row = info(attribute);
    return std::min(plane.*row.mBase + placed, plane.*row.mCap);
}

RefitAttributeRow::RefitAttributeRow() : m_pTrack(engine::Sprite::create("Property_BG.png")) {
    const engine::Size size = m_pTrack->getContentSize();
    auto cap = makeBar("Property_Top_yellow.png", size);
    auto value = makeBar("Property_Top.png", size);
    auto leftEnd = engine::Sprite::create("property_left.png");
    leftEnd->setAnchorPoint({0.0f, 0.5f});
    leftEnd->setPosition(0.0f, size.height / 2);
    m_pTrack->addChild(cap, 1);
    m_pTrack->addChild(value, 2);
    m_pTrack->addChild(leftEnd, 3);
    m_pCapBar = cap.get();
    m_pValueBar = value.get();
}

void RefitAttributeRow::setCap(int points) { m_pCapBar->setPercentage(kPercentPerPoint * static_cast<float>(points)); }

void RefitAttributeRow::setPoints(int points) {
    m_pValueBar->setPercentage(kPercentPerPoint * static_cast<float>(points));
}
