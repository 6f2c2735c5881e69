#include "game/menus/RefitLayer.h"

#include <cstdio>
#include <string>

#include "engine/scene/Director.h"
#include "engine/ui/LabelProtocol.h"
#include "engine/ui/LabelTTF.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"
#include "game/menus/CMainUILayer.h"

namespace {

constexpr engine::Color3B kTitleColor{255, 255, 0};
constexpr engine::Color3B kPressedCaptionColor{119, 200, 231};
constexpr float kDialogRaise = 53.0f;
constexpr float kRowOffsetX = 22.0f;
constexpr std::array<float, kRefitAttributeCount> kRowHeightFraction = {0.66f, 0.61f, 0.56f};
constexpr std::array<engine::Vec2, kRefitAttributeCount> kAddButtonPositions = {{{170, 128}, {170, 88}, {170, 48}}};
constexpr float kIconOffsetX = -50.0f;

CGlobalData& data() { return *CGlobalData::getSingleton(); }

// A button picture with a caption picture centred on it.
engine::RefPtr<engine::Sprite> captionedPlate(const char* plate, const char* caption, engine::Color3B tint) {
    auto base = engine::Sprite::create(plate);
    auto text = engine::Sprite::create(caption);
    const engine::Size size = base->getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    text->setColor(tint);
    base->addChild(text);
    return base;
}

// The get-stars picture: the plate with the star and the label on it.
engine::RefPtr<engine::Sprite> starPlate(const char* plate, const std::string& caption) {
    auto base = engine::Sprite::create(plate);
    const engine::Size size = base->getContentSize();
    auto star = engine::Sprite::create("ScoreStar.png");
    star->setScale(0.8f);
    star->setPosition(size.width * 0.2f, size.height / 2);
    base->addChild(star);
    auto label = engine::LabelTTF::create(caption, "Arial", 15);
    label->setPosition(size.width * 0.6f, size.height / 2);
    base->addChild(label);
    return base;
}

} // namespace

RefitLayer* RefitLayer::instance = nullptr;

engine::RefPtr<RefitLayer> RefitLayer::create() {
    auto layer = engine::makeRef<RefitLayer>();
    layer->init();
    return layer;
}

RefitLayer::RefitLayer() : m_winSize(engine::Director::shared().getVisibleSize()) { getPlayerAttributeData(); }

RefitLayer::~RefitLayer() {
    if (instance == this) instance = nullptr;
}

void RefitLayer::getPlayerAttributeData() {
    CGlobalData& global = data();
    m_selected = global.getDataByKind(global.m_nSelectedPlayer);
    m_nPoint = global.m_nPlayerPoint;
    m_nSpeed = global.m_nPlayerSpeed;
    for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) {
        const REFIT_ATTRIBUTE_INFO& row = RefitAttributeRow::info(attribute);
        const int base = m_selected.*row.mBase;
        const int cap = m_selected.*row.mCap;
        int placed = global.*row.mPlaced;
        if (base + placed >= cap) placed = cap - base;
        m_nPlaced[static_cast<size_t>(attribute)] = placed;
    }
}

bool RefitLayer::init() {
    buildDialog();
    buildButtons();
    buildAttributeRows();
    instance = this;
    return true;
}

void RefitLayer::onEnter() {
    engine::Layer::onEnter();
    // The dialog is modal for the main menu's tabs; only closing it leads back.
    if (CMainUILayer* menu = CMainUILayer::getInstance()) menu->setOtherButtonUsed(false);
}

void RefitLayer::buildDialog() {
    auto dialog = engine::Sprite::create("dialog_bg.png");
    const engine::Size size = dialog->getContentSize();
    dialog->setAnchorPoint({0, 0});
    dialog->setPosition((m_winSize.width - size.width) / 2, (m_winSize.height - size.height) / 2 + kDialogRaise);
    addChild(dialog);
    m_pDialog = dialog.get();

    auto title = engine::LabelTTF::create(data().getLocalString("gaiZhuang", 1), "Arial", 28);
    title->setColor(kTitleColor);
    title->setPosition(size.width / 2, size.height - 0.7f * title->getContentSize().height);
    dialog->addChild(title);
}

void RefitLayer::buildButtons() {
    auto menu = engine::Menu::create();
    addChild(menu, 1);
    m_pMenu = menu.get();

    auto closeButton = engine::MenuItemSprite::create(engine::Sprite::create("close_off.png"),
                                                      engine::Sprite::create("close_on.png"),
                                                      [this](engine::Ref* sender) { close(sender); });
    closeButton->setPosition(195, 170);
    menu->addChild(closeButton);
    m_pCloseButton = closeButton.get();

    auto confirm = engine::MenuItemSprite::create(
        captionedPlate("refit_button_off.png", "reset.png", engine::Color3B::white()),
        captionedPlate("refit_button_on.png", "reset.png", kPressedCaptionColor),
        [this](engine::Ref* sender) { close(sender); });
    const float buttonHeight = confirm->getContentSize().height;
    confirm->setPosition(145, -0.8f * buttonHeight);
    menu->addChild(confirm);

    const std::string caption = data().getLocalString("huoDeXingXing", 1);
    auto getStarButton = engine::MenuItemSprite::create(
        starPlate("refit_button_off.png", caption), starPlate("refit_button_on.png", caption),
        starPlate("addisable.png", caption), [this](engine::Ref* sender) { getStar(sender); });
    getStarButton->setPosition(-145, -0.8f * buttonHeight);
    getStarButton->setEnabled(CGlobalData::isRewordADOK);
    menu->addChild(getStarButton);
    m_pGetStarButton = getStarButton.get();
    schedule([this](float dt) { gameUpdate(dt); }, "gameUpdate");
}

void RefitLayer::buildAttributeRows() {
    auto container = engine::Node::create();
    addChild(container, 2);
    m_pAttributeNode = container.get();
    auto menu = engine::Menu::create();
    container->addChild(menu, 1);
    m_pAttributeMenu = menu.get();

    const std::array<engine::MenuItem::Callback, kRefitAttributeCount> actions = {
        [this](engine::Ref* sender) { addArmorCallback(sender); },
        [this](engine::Ref* sender) { addAttackCallback(sender); },
        [this](engine::Ref* sender) { addBonusCallback(sender); },
    };
    for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) {
        const auto i = static_cast<size_t>(attribute);
        RefitAttributeRow& row = m_rows[i];
        engine::Sprite* track = row.track();
        track->setPosition(m_winSize.width / 2 + kRowOffsetX, m_winSize.height * kRowHeightFraction[i]);
        auto icon = engine::Sprite::create(RefitAttributeRow::info(attribute).mIcon);
        icon->setPosition(kIconOffsetX, track->getContentSize().height / 2);
        track->addChild(icon);
        container->addChild(engine::RefPtr<engine::Sprite>(track));
        row.setCap(m_selected.*RefitAttributeRow::info(attribute).mCap);
        refreshRow(attribute);

        auto add = engine::MenuItemSprite::create(engine::Sprite::create("refine_add_off.png"),
                                                  engine::Sprite::create("refine_add_on.png"), actions[i]);
        add->setPosition(kAddButtonPositions[i]);
        menu->addChild(add);
        m_pAddButtons[i] = add.get();
    }
}

void RefitLayer::refreshRow(int attribute) {
    const auto i = static_cast<size_t>(attribute);
    m_rows[i].setPoints(m_selected.*RefitAttributeRow::info(attribute).mBase + m_nPlaced[i]);
}

void RefitLayer::addArmorCallback(engine::Ref*) { addPoint(RA_ARMOR); }
void RefitLayer::addAttackCallback(engine::Ref*) { addPoint(RA_ATTACK); }
void RefitLayer::addBonusCallback(engine::Ref*) { addPoint(RA_BONUS); }

bool RefitLayer::addPoint(int attribute) {
    Music::playClickEffect();
    CGlobalData& global = data();
    const REFIT_ATTRIBUTE_INFO& row = RefitAttributeRow::info(attribute);
    const auto i = static_cast<size_t>(attribute);
    m_nPoint = global.m_nPlayerPoint;
    if (m_nPoint <= 0 || m_selected.*row.mBase + m_nPlaced[i] >= m_selected.*row.mCap) return false;

    m_nPlaced[i] += 1;
    m_nPoint -= 1;
    refreshRow(attribute);
    setConfigurePoint();
    // Only the changed attribute goes back: the other copies may be limited by this plane's caps.
    global.m_nPlayerPoint = m_nPoint;
    global.*row.mPlaced = m_nPlaced[i];
    global.saveFighterConfigure();
    return true;
}

void RefitLayer::setConfigurePoint() {
    CMainUILayer* menu = CMainUILayer::getInstance();
    if (!menu) return;
    auto* label = dynamic_cast<engine::LabelProtocol*>(menu->getChildByTag(kMainMenuPointLabelTag));
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", m_nPoint);
    label->setString(text);
}

void RefitLayer::close(engine::Ref* sender) {
    setVisible(false);
    if (CMainUILayer* menu = CMainUILayer::getInstance()) {
        menu->setOtherButtonUsed(true);
        menu->chooseAirPlane(sender);
    }
}

void RefitLayer::getStar(engine::Ref*) {
    Music::playClickEffect();
    if (!CGlobalData::isRewordADOK) return;
    if (CMainUILayer* menu = CMainUILayer::getInstance()) menu->showVideoDialog();
}

void RefitLayer::gameUpdate(float) { m_pGetStarButton->setEnabled(CGlobalData::isRewordADOK); }

void RefitLayer::showRefineUI(bool show) {
    m_pDialog->setVisible(show);
    m_pMenu->setVisible(show);
    m_pAttributeNode->setVisible(show);
}
