#include "game/menus/SelectPlaneLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/NotificationCenter.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"
#include "game/menus/SelectMission.h"
#include "game/player/CPlayerSprite.h"

namespace {

constexpr float kAttributeBackgroundY = 128.0f;
constexpr float kRowX = 230.0f;
constexpr std::array<float, kRefitAttributeCount> kRowHeightFraction = {0.305f, 0.255f, 0.205f};
constexpr float kIconX = 10.0f;
constexpr float kIconDrop = 2.5f;  // the icon sits 1/2.5 of its height below the row's centre line
constexpr float kNameRaise = 40.0f;
constexpr float kNameIconHeights = 3.5f;
constexpr float kExtraLabelDrop = 66.0f;
constexpr float kUnlockIconHeights = 2.0f;
constexpr float kShowPlaneRaise = 40.0f;
// The stage the show plane flies on, in the panel's space (the window's, 64 lower): over the
// attribute panel and under the main menu's top row, so its bullets never cross a button.
constexpr engine::Rect kStage{0, 288, 480, 300};
constexpr float kArrowX = 195.0f;
constexpr float kArrowY = 40.0f;
constexpr float kSelectButtonY = -330.0f;
constexpr int kShowPlaneZ = 42;
// Pages 7 and 8 are the chip planes: their texts carry the chip counts of "PK_GHOST".
constexpr int kFirstChipPage = 7;
constexpr const char* kChipKey = "PK_GHOST_CHIP";
constexpr const char* kChipTextKey = "PK_GHOST";
constexpr int kChipsNeededIndex = 3;
constexpr int kExtraTextIndex = 4;

CGlobalData& data() { return *CGlobalData::getSingleton(); }

engine::RefPtr<engine::Sprite> captionedPlate(const char* plate, const char* caption) {
    auto base = engine::Sprite::create(plate);
    auto text = engine::Sprite::create(caption);
    const engine::Size size = base->getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    base->addChild(text);
    return base;
}

engine::RefPtr<engine::LabelTTF> whiteLabel(float size) { return engine::LabelTTF::create("", "Arial", size); }

// Length of a "%[width]d" or "%[width]i" directive at `at` (which holds '%'), or 0.
size_t integerDirectiveLength(const std::string& format, size_t at) {
    size_t i = at + 1;
    while (i < format.size() && i - at <= 3 && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && (format[i] == 'd' || format[i] == 'i')) return i - at + 1;
    return 0;
}

} // namespace

SelectPlaneLayer* SelectPlaneLayer::instance = nullptr;

engine::RefPtr<SelectPlaneLayer> SelectPlaneLayer::create() {
    auto layer = engine::makeRef<SelectPlaneLayer>();
    layer->init();
    return layer;
}

std::string SelectPlaneLayer::formatUnlockText(const std::string& format, int collected, int needed) {
    const int values[2] = {collected, needed};
    int used = 0;
    std::string out;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const size_t length = integerDirectiveLength(format, i);
        if (length == 0 || used == 2) {
            out += format[i++];
            continue;
        }
        const std::string directive = format.substr(i, length);
        char number[32];
        std::snprintf(number, sizeof number, directive.c_str(), values[used++]);
        out += number;
        i += length;
    }
    return out;
}

bool SelectPlaneLayer::isSelectable(PLAYER_KINDS kind, bool owned) { return owned && kind != PK_NEXT; }

SelectPlaneLayer::SelectPlaneLayer() : m_winSize(engine::Director::shared().getVisibleSize()) {
    m_nPage = 1;
    reloadPage();
    getPointData();
}

SelectPlaneLayer::~SelectPlaneLayer() {
    if (m_pTableView) m_pTableView->setDataSource(nullptr);
    if (instance == this) instance = nullptr;
}

void SelectPlaneLayer::reloadPage() {
    CGlobalData& global = data();
    for (int kind = kPageCount - 1; kind >= 0; --kind) {
        if (global.getPlayerOwn(static_cast<PLAYER_KINDS>(kind))) {
            m_nPage = kind + 1;
            break;
        }
    }
    m_nPage = std::clamp(m_nPage, 1, kPageCount);
}

bool SelectPlaneLayer::init() {
    auto background = engine::Sprite::create("attribute_bg.png");
    background->setAnchorPoint({0, 0});
    background->setPosition((m_winSize.width - background->getContentSize().width) / 2, kAttributeBackgroundY);
    addChild(background, 0);

    buildButtons();
    initAttributionBar();
    buildLabels();
    buildTable();
    buildArrows();

    refreshPlayerData();
    adjustScrollView();
    Music::playMainUIBgMusic();
    instance = this;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void SelectPlaneLayer::buildButtons() {
    auto menu = engine::Menu::create();
    addChild(menu, 4);
    m_pMenu = menu.get();

    auto select = engine::MenuItemSprite::create(captionedPlate("mission_button_off.png", "xuanZeGuan_off.png"),
                                                 captionedPlate("mission_button_on.png", "xuanZeGuan_on.png"),
                                                 [this](engine::Ref* sender) { selectMissionCallback(sender); });
    select->setPosition(0, kSelectButtonY);
    select->setVisible(false);
    menu->addChild(select);
    m_pSelectButton = select.get();
}

void SelectPlaneLayer::initAttributionBar() {
    auto container = engine::Node::create();
    container->setVisible(false);
    addChild(container, 2);
    m_pAttributeNode = container.get();

    for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) {
        const auto i = static_cast<size_t>(attribute);
        const float rowY = m_winSize.height * kRowHeightFraction[i];
        engine::Sprite* track = m_rows[i].track();
        track->setPosition(kRowX, rowY);
        container->addChild(engine::RefPtr<engine::Sprite>(track));

        auto icon = engine::Sprite::create(RefitAttributeRow::info(attribute).mIcon);
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kIconX, rowY - icon->getContentSize().height / kIconDrop);
        container->addChild(icon);
        m_pIcons[i] = icon.get();
    }
    container->setVisible(true);
}

void SelectPlaneLayer::buildLabels() {
    const engine::Sprite* armourIcon = m_pIcons[RA_ARMOR];
    const engine::Sprite* bonusIcon = m_pIcons[RA_BONUS];
    const float iconHeight = armourIcon->getContentSize().height;

    auto name = whiteLabel(20);
    name->setPosition(m_winSize.width / 2, armourIcon->getPositionY() + kNameRaise + kNameIconHeights * iconHeight);
    addChild(name, 3);
    m_pNameLabel = name.get();

    auto extra = whiteLabel(20);
    extra->setString(data().getPlayerInfo(PK_GHOST, kExtraTextIndex));
    extra->setPosition(m_winSize.width / 2, m_winSize.height / 2 - kExtraLabelDrop);
    addChild(extra, 3);
    m_pExtraLabel = extra.get();

    auto unlock = whiteLabel(16);
    unlock->setPosition(m_winSize.width / 2,
                        bonusIcon->getPositionY() - kUnlockIconHeights * bonusIcon->getContentSize().height);
    unlock->setVisible(false);
    addChild(unlock, 3);
    m_pUnlockLabel = unlock.get();
}

void SelectPlaneLayer::buildTable() {
    auto stage = engine::ClippingNode::create();
    stage->setClipRect(kStage);
    addChild(stage, 1);
    auto table = engine::TableView::create(this, m_winSize);
    table->setDirection(engine::ScrollView::Direction::Horizontal);
    table->setTouchEnabled(false);
    table->setPosition(0, 0);
    table->setContentOffset({0, 0}, false);
    stage->addChild(table);
    m_pTableView = table.get();
}

void SelectPlaneLayer::buildArrows() {
    auto makeArrow = [](engine::MenuItem::Callback action) {
        return engine::MenuItemSprite::create(engine::Sprite::create("RightArrow.png"),
                                              engine::Sprite::create("RightArrow_selected.png"),
                                              engine::Sprite::create("RightArrow_disabled.png"), std::move(action));
    };
    auto left = makeArrow([this](engine::Ref* sender) { toLeftCallback(sender); });
    left->setRotation(180);
    left->setPosition(-kArrowX, kArrowY);
    left->setEnabled(false);
    m_pMenu->addChild(left);
    m_pLeftArrow = left.get();

    auto right = makeArrow([this](engine::Ref* sender) { toRightCallback(sender); });
    right->setPosition(kArrowX, kArrowY);
    m_pMenu->addChild(right);
    m_pRightArrow = right.get();
}

void SelectPlaneLayer::refreshPlayerData() {
    CGlobalData& global = data();
    const PLAYER_KINDS kind = pageKind();
    global.setSelectedPlayerID(static_cast<unsigned>(kind));
    refreshTexts();

    const PLAYER_DATA plane = global.getDataByKind(kind);
    getPointData();
    refreshBars();

    const bool selectable = isSelectable(kind, plane.mIsOwn);
    engine::NotificationCenter::shared().postNotification(selectable ? kShowRefitNotification : kHideRefitNotification);
    m_pSelectButton->setVisible(selectable);
    m_pUnlockLabel->setVisible(!selectable);
}

void SelectPlaneLayer::refreshTexts() {
    CGlobalData& global = data();
    const PLAYER_KINDS kind = pageKind();
    m_pNameLabel->setString(global.getPlayerKindName(kind));
    if (m_nPage < kFirstChipPage) {
        m_pExtraLabel->setVisible(false);
        m_pUnlockLabel->setString(global.getPlayerKindUnlockDes(kind));
        return;
    }
    m_pExtraLabel->setVisible(true);
    m_pExtraLabel->setString(global.getPlayerInfo(kind, kExtraTextIndex));
    m_pUnlockLabel->setString(formatUnlockText(global.getPlayerKindUnlockDes(kind), global.getChip(kChipKey),
                                               global.getLocalStringIntValue(kChipTextKey, kChipsNeededIndex)));
}

void SelectPlaneLayer::refreshBars() {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].setCap(m_nCaps[i]);
        m_rows[i].setPoints(m_nPoints[i]);
    }
}

void SelectPlaneLayer::getPointData() {
    CGlobalData& global = data();
    const PLAYER_DATA selected = global.getDataByKind(global.m_nSelectedPlayer);
    for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) {
        const auto i = static_cast<size_t>(attribute);
        const REFIT_ATTRIBUTE_INFO& row = RefitAttributeRow::info(attribute);
        m_nPoints[i] = RefitAttributeRow::shownPoints(selected, attribute, global.*row.mPlaced);
        m_nCaps[i] = selected.*row.mCap;
    }
}

void SelectPlaneLayer::adjustScrollView() {
    m_pLeftArrow->setEnabled(m_nPage != 1);
    m_pRightArrow->setEnabled(m_nPage != kPageCount);
    m_pTableView->stopScrollAnimation();
    const float originX = engine::Director::shared().getVisibleOrigin().x;
    m_pTableView->setContentOffset({originX - static_cast<float>(m_nPage - 1) * m_winSize.width, 0}, true);
}

void SelectPlaneLayer::adjustPage(float dx) {
    m_nPage = std::clamp(dx < 0 ? m_nPage + 1 : m_nPage - 1, 1, kPageCount);
    refreshPlayerData();
    adjustScrollView();
}

void SelectPlaneLayer::toLeftCallback(engine::Ref*) {
    m_pLeftArrow->setEnabled(false);
    Music::playClickEffect();
    adjustPage(kSwipeDistance);
}

void SelectPlaneLayer::toRightCallback(engine::Ref*) {
    m_pRightArrow->setEnabled(false);
    Music::playClickEffect();
    adjustPage(-kSwipeDistance);
}

void SelectPlaneLayer::selectMissionCallback(engine::Ref*) {
    Music::playClickEffect();
    const PLAYER_KINDS kind = pageKind();
    if (!isSelectable(kind, data().getPlayerOwn(kind))) return;
    data().setSelectedPlayerID(static_cast<unsigned>(kind));
    engine::Director::shared().replaceScene(SelectMission::scene());
}

int SelectPlaneLayer::numberOfCellsInTableView(engine::TableView*) { return kPageCount; }

engine::Size SelectPlaneLayer::cellSizeForTable(engine::TableView*) { return m_winSize; }

engine::RefPtr<engine::TableViewCell> SelectPlaneLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::RefPtr<engine::TableViewCell> cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    cell->removeAllChildren();
    const engine::Vec2 point{m_winSize.width / 2, m_winSize.height / 2 + kShowPlaneRaise};
    if (idx == kPageCount - 1) {
        auto shadow = engine::Sprite::create("Shadow.png");
        shadow->setRotation(180);
        shadow->setPosition(point);
        cell->addChild(shadow);
        return cell;
    }
    auto plane = CPlayerSprite::createShowPlayer(static_cast<PLAYER_KINDS>(idx), point);
    plane->m_nState = CPlayerSprite::kActive;
    cell->addChild(plane, kShowPlaneZ);
    return cell;
}

bool SelectPlaneLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !m_pMenu->isEnabled()) return false;
    m_fTouchStartX = touch->getLocation().x;
    return true;
}

void SelectPlaneLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void SelectPlaneLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const float dx = touch->getLocation().x - m_fTouchStartX;
    if (std::fabs(dx) > kSwipeDistance) adjustPage(dx);
}

void SelectPlaneLayer::onKeyReleased(int keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back) Music::playClickEffect();
}
