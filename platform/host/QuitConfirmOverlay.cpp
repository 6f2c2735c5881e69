/*
 * Asks a yes-or-no question over the running scene and holds the director paused while the layer
 * is on stage. The pause belongs to onEnter() and onExit() rather than to the buttons, so it ends
 * by whichever way the layer leaves. The two answers are not symmetrical: quit() only runs the
 * onQuit call-back, while cancel() removes the layer itself. The owner learns of the removal
 * through onGone, called from the destructor.
 */
#include "platform/host/QuitConfirmOverlay.h"

#include "engine/base/Device.h"
#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/host/OverlayButton.h"

namespace platform {

namespace {

struct QuitTexts {
    const char* question;
    const char* quit;
    const char* cancel;
};

constexpr QuitTexts kEnglish{"Quit Tessaro?", "Quit", "Keep playing"};
constexpr QuitTexts kChinese{"退出 Tessaro？", "退出", "继续游戏"};

// Every language other than Chinese gets the English texts.
const QuitTexts& texts() {
    return engine::Device::getLanguage() == engine::LanguageType::Chinese ? kChinese : kEnglish;
}

constexpr const char* kFont = "Arial";
constexpr engine::Color4B kDim{0, 0, 0, 200};
constexpr engine::Color4B kPanel{28, 32, 52, 245};
constexpr engine::Size kPanelSize{380, 220};
constexpr engine::Size kButtonSize{160, 52};
constexpr float kQuestionSize = 30.0f;
constexpr float kQuestionRise = 45.0f;  // above the screen centre
constexpr float kButtonDrop = -45.0f;   // below the screen centre (menu coordinates)
constexpr float kButtonSpread = 95.0f;  // each button's distance from the centre line
constexpr engine::Color3B kQuestionColor{255, 220, 90};

} // namespace

engine::RefPtr<QuitConfirmOverlay> QuitConfirmOverlay::create(std::function<void()> onQuit,
                                                              std::function<void()> onGone) {
    auto overlay = engine::makeRef<QuitConfirmOverlay>(std::move(onQuit), std::move(onGone));
    overlay->init();
    return overlay;
}

QuitConfirmOverlay::~QuitConfirmOverlay() {
    if (m_onGone) m_onGone();
}

bool QuitConfirmOverlay::init() {
    Layer::init();
    const engine::Size win = engine::Director::shared().getVisibleSize();
    addChild(engine::LayerColor::create(kDim));
    auto panel = engine::LayerColor::create(kPanel, kPanelSize.width, kPanelSize.height);
    // Centres the panel: on an 800 by 480 screen its position is (210, 130).
    panel->setPosition((win.width - kPanelSize.width) / 2, (win.height - kPanelSize.height) / 2);
    addChild(panel);
    auto question = engine::LabelTTF::create(texts().question, kFont, kQuestionSize);
    question->setColor(kQuestionColor);
    question->setPosition(win.width / 2, win.height / 2 + kQuestionRise);
    addChild(question);
    buildButtons();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void QuitConfirmOverlay::buildButtons() {
    auto menu = engine::Menu::create();
    auto quitItem = OverlayButton::create(texts().quit, kButtonSize, [this](engine::Ref*) { quit(); });
    auto cancelItem = OverlayButton::create(texts().cancel, kButtonSize, [this](engine::Ref*) { cancel(); });
    // The two positions are 190 apart and each button is 160 wide, which leaves a gap of 30
    // between them. A longer text that needs wider buttons needs a larger spread too.
    quitItem->setPosition(-kButtonSpread, kButtonDrop);
    cancelItem->setPosition(kButtonSpread, kButtonDrop);
    menu->addChild(quitItem);
    menu->addChild(cancelItem);
    addChild(menu);
    // Plain pointers for the accessors; the menu, a child of this layer, keeps the buttons alive.
    m_pQuitButton = quitItem.get();
    m_pCancelButton = cancelItem.get();
}

void QuitConfirmOverlay::onEnter() {
    Layer::onEnter();
    engine::Director& director = engine::Director::shared();
    // A director that is already paused was paused by someone else. Leaving the flag false keeps
    // onExit() from resuming it, so a game paused before the question is still paused after
    // Cancel.
    if (director.isPaused()) return;
    director.pause();
    m_bPausedHere = true;
}

void QuitConfirmOverlay::onExit() {
    // However it goes (Cancel, or its scene replaced), the pause it made goes with it.
    if (m_bPausedHere) engine::Director::shared().resume();
    // Each stay on stage decides anew whether it made the pause; a flag left set would make a
    // later exit resume a pause that is not this layer's.
    m_bPausedHere = false;
    Layer::onExit();
}

// Leaves the layer in place and the director paused. The call-back runs from a copy, so detach()
// during the call cannot destroy the function being executed.
void QuitConfirmOverlay::quit() {
    if (auto onQuit = m_onQuit) onQuit();
}

// Has no call-back of its own: removal leads to onExit(), which lifts the pause, and onGone
// follows once the last reference is dropped.
void QuitConfirmOverlay::cancel() {
    // Removing the overlay may destroy it: keep it alive until the call returns.
    engine::RefPtr<QuitConfirmOverlay> keep(this);
    removeFromParent();
}

bool QuitConfirmOverlay::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void QuitConfirmOverlay::onKeyReleased(int keyCode, engine::Event* event) {
    // The game below never hears a key while the question is up.
    if (event) event->stopPropagation();
    // The back key never quits: pressing it again at the question returns to the game.
    if (keyCode == engine::KeyCode::Back) cancel();
}

} // namespace platform
