/*
 * Builds the overlay as a layer of child nodes and turns player input into a single close
 * call-back. A Look decides everything at creation: whether the dim layer or the narrow band is
 * drawn, whether there is a button, and whether input is taken. The button and the back key both
 * end in close(), which only calls onClose; taking the overlay off its scene is left to that
 * call-back. Destruction is reported separately through onGone, unless detach() has emptied both
 * call-backs first.
 */
#include "platform/host/HostOverlay.h"

#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/host/OverlayButton.h"

namespace platform {

namespace {

constexpr const char* kFont = "Arial";
constexpr engine::Color4B kDim{0, 0, 0, 235};
constexpr engine::Color4B kNoticeBand{20, 20, 40, 220};
constexpr engine::Size kButtonSize{140, 48};
constexpr float kNoticeHeight = 120.0f;
constexpr float kTitleSize = 30.0f;
constexpr float kLineSize = 24.0f;
constexpr float kTitleY = 0.62f;   // of the screen height
constexpr float kLineY = 0.50f;
constexpr float kButtonY = -130.0f; // from the screen centre
constexpr float kTextWidth = 0.85f;  // of the screen width: long texts wrap
constexpr engine::Color3B kTitleColor{255, 220, 90};

} // namespace

// The constructor only stores the call-backs; the label that setLine() and line() dereference
// exists once initWithLook() has run, so overlays should be made here.
engine::RefPtr<HostOverlay> HostOverlay::create(const Look& look, std::function<void()> onClose,
                                                std::function<void()> onGone) {
    auto overlay = engine::makeRef<HostOverlay>(std::move(onClose), std::move(onGone));
    overlay->initWithLook(look);
    return overlay;
}

HostOverlay::~HostOverlay() {
    if (m_onGone) m_onGone();
}

// A pending scene wins over the running one, and either may be a fade, which is unwrapped to the
// scene it brings in. A null scene fails the cast and is returned as null, so callers must check.
engine::Scene* HostOverlay::targetScene() {
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = director.getNextScene() ? director.getNextScene() : director.getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) return fade->getInScene();
    return scene;
}

bool HostOverlay::initWithLook(const Look& look) {
    Layer::init();
    buildPanel(look);
    if (!look.closeText.empty()) buildCloseButton(look.closeText);
    // A notice skips both calls, so the game underneath keeps its input while the notice is drawn.
    if (look.modal) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    return true;
}

void HostOverlay::buildPanel(const Look& look) {
    const engine::Size win = engine::Director::shared().getVisibleSize();
    // With a height of 800, a modal title sits at 496 and its line at 400. A notice's band starts
    // at 340, with the title at 430 and the line at 370, 30 either side of the middle.
    const float titleY = look.modal ? kTitleY * win.height : win.height / 2 + kNoticeHeight / 4;
    const float lineY = look.modal ? kLineY * win.height : win.height / 2 - kNoticeHeight / 4;
    if (look.modal) {
        addChild(engine::LayerColor::create(kDim));
    } else {
        auto band = engine::LayerColor::create(kNoticeBand, win.width, kNoticeHeight);
        band->setPosition(0, (win.height - kNoticeHeight) / 2);
        addChild(band);
    }
    const engine::Size wrap{kTextWidth * win.width, 0};
    auto title = engine::LabelTTF::create(look.title, kFont, kTitleSize, wrap);
    title->setColor(kTitleColor);
    title->setPosition(win.width / 2, titleY);
    addChild(title);

    auto line = engine::LabelTTF::create(look.line, kFont, kLineSize, wrap);
    line->setPosition(win.width / 2, lineY);
    addChild(line);
    // Not an owning pointer: the label lives as long as it stays a child of this layer.
    m_pLine = line.get();
}

void HostOverlay::buildCloseButton(const std::string& text) {
    auto menu = engine::Menu::create();
    auto button = OverlayButton::create(text, kButtonSize, [this](engine::Ref*) { close(); });
    button->setPosition(0, kButtonY);
    menu->addChild(button);
    addChild(menu);
    m_pCloseButton = button.get();
}

void HostOverlay::setLine(const std::string& text) { m_pLine->setString(text); }

const std::string& HostOverlay::line() const { return m_pLine->getString(); }

void HostOverlay::close() {
    // The call-back removes this overlay: keep it alive until the call returns.
    engine::RefPtr<HostOverlay> keep(this);
    // Runs a copy, because detach() called from inside the call-back empties m_onClose, which
    // would destroy the function while it is executing.
    if (auto onClose = m_onClose) onClose();
}

bool HostOverlay::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void HostOverlay::onKeyReleased(int keyCode, engine::Event* event) {
    // The game below never hears a key while the host is in front.
    if (event) event->stopPropagation();
    // Without a close button the back key is still swallowed but closes nothing.
    if (keyCode == engine::KeyCode::Back && m_pCloseButton) close();
}

} // namespace platform
