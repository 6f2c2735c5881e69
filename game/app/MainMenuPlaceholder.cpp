#include "game/app/MainMenuPlaceholder.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/CGameScene.h"
#include "game/app/Music.h"
#include "game/data/CGlobalData.h"

engine::RefPtr<MainMenuPlaceholder> MainMenuPlaceholder::create() {
    auto layer = engine::makeRef<MainMenuPlaceholder>();
    layer->init();
    return layer;
}

bool MainMenuPlaceholder::init() {
    const engine::Size win = engine::Director::shared().getVisibleSize();

    auto background = engine::Sprite::createWithPicture("MainBG.jpg");
    const engine::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0)
        background->setScale(win.width / picture.width, win.height / picture.height);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    auto title = engine::Sprite::createWithPicture("logo.png");
    title->setPosition(win.width / 2, 0.75f * win.height);
    addChild(title);

    auto button = engine::Sprite::create("green_button.png");
    button->setPosition(win.width / 2, win.height / 3);
    auto caption = engine::Sprite::create("startGame.png");
    const engine::Size size = button->getContentSize();
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption);
    addChild(button);
    m_pStartButton = button.get();

    setTouchEnabled(true);
    Music::playMainUIBgMusic();
    return true;
}

bool MainMenuPlaceholder::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    return m_pStartButton->getBoundingBox().containsPoint(touch->getLocation());
}

void MainMenuPlaceholder::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pStartButton->getBoundingBox().containsPoint(touch->getLocation())) startBattle();
}

void MainMenuPlaceholder::startBattle() {
    CGlobalData* data = CGlobalData::getSingleton();
    if (data->m_curLevelData.mLevelId == 0) data->setLevelID(0);
    Music::playClickEffect();
    engine::Director::shared().replaceScene(CGameScene::scene());
}
