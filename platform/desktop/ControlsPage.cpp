#include "platform/desktop/ControlsPage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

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

struct PageTexts {
    const char* title;
    const char* entry;
    const char* hint;
    const char* listen;     // one string: the action
    const char* defaults;
    const char* back;
    const char* conflict;   // three strings: the input, the two actions
    const char* more;       // one number: further conflicts
    const char* restored;
    const char* actions[13];
};

constexpr PageTexts kEnglish{
    "Controls", "Controls", "Press a row, then the new key or button",
    "Press a key or button for %s (Escape cancels)", "Defaults", "Back",
    "%s is bound to both %s and %s", " (%d more)", "Default controls restored",
    {"Up", "Down", "Left", "Right", "Super bomb", "Item / skill", "Pause", "Back", "Next button", "Previous button",
     "Press button", "Full screen", "Screenshot"},
};

constexpr PageTexts kChinese{
    "操作设置", "操作设置", "选择一行，再按下新的按键或手柄按钮",
    "请为%s按下按键或手柄按钮（Esc 取消）", "恢复默认", "返回",
    "%s 同时用于%s和%s", "（另有 %d 处）", "已恢复默认操作",
    {"上", "下", "左", "右", "超级炸弹", "道具 / 技能", "暂停", "返回", "下一个按钮", "上一个按钮", "按下按钮", "全屏",
     "截图"},
};

static_assert(std::size(kEnglish.actions) == static_cast<size_t>(InputAction::Screenshot) + 1);

const PageTexts& texts() {
    return engine::Device::getLanguage() == engine::LanguageType::Chinese ? kChinese : kEnglish;
}

const char* actionName(InputAction action) { return texts().actions[static_cast<size_t>(action)]; }

template <class... Args>
std::string format(const char* pattern, Args... args) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

constexpr const char* kFont = "Arial";
constexpr engine::Color4B kDim{8, 10, 20, 235};
constexpr engine::Color4B kRowFace{40, 46, 72, 255};
constexpr engine::Color4B kRowPressed{70, 80, 120, 255};
constexpr engine::Color3B kTitleColor{255, 220, 90};
constexpr engine::Color3B kNameColor{235, 240, 255};
constexpr engine::Color3B kInputColor{150, 220, 255};
constexpr engine::Color3B kListenColor{255, 220, 90};
constexpr engine::Color3B kConflictColor{255, 120, 100};
constexpr engine::Color3B kStatusColor{200, 210, 230};
constexpr engine::Size kRowSize{440, 36};
constexpr engine::Size kButtonSize{170, 50};
constexpr float kTitleY = 768.0f;
constexpr float kHintY = 738.0f;
constexpr float kFirstRowY = 700.0f;  // centre of the top row
constexpr float kRowStep = 41.0f;
constexpr float kStatusY = 158.0f;
constexpr float kButtonY = 95.0f;
constexpr float kButtonSpread = 100.0f;  // each button's distance from the centre line
constexpr float kTitleSize = 28.0f;
constexpr float kRowTextSize = 17.0f;
constexpr float kStatusSize = 16.0f;
constexpr float kTextInset = 12.0f;  // from the row's ends

engine::RefPtr<engine::LabelTTF> label(const std::string& text, float size, engine::Color3B color) {
    auto l = engine::LabelTTF::create(text, kFont, size);
    l->setColor(color);
    return l;
}

} // namespace

engine::RefPtr<ControlsPage> ControlsPage::create(KeyBindings bindings, OnChange onChange) {
    auto page = engine::makeRef<ControlsPage>(std::move(bindings), std::move(onChange));
    page->init();
    return page;
}

std::string ControlsPage::entryCaption() { return texts().entry; }

engine::MenuItem* ControlsPage::closeButton() const { return m_pBackButton; }

bool ControlsPage::init() {
    Layer::init();
    const engine::Size win = engine::Director::shared().getVisibleSize();
    addChild(engine::LayerColor::create(kDim));
    auto title = label(texts().title, kTitleSize, kTitleColor);
    title->setPosition(win.width / 2, kTitleY);
    addChild(title);
    auto hint = label(texts().hint, kStatusSize, kStatusColor);
    hint->setPosition(win.width / 2, kHintY);
    addChild(hint);
    auto status = label("", kStatusSize, kStatusColor);
    status->setPosition(win.width / 2, kStatusY);
    addChild(status);
    m_pStatus = status.get();
    buildRows();
    buildButtons();
    refresh();
    say(conflictsText(), true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void ControlsPage::buildRows() {
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    const engine::Size win = engine::Director::shared().getVisibleSize();
    float y = kFirstRowY;
    for (const ControlLine& line : ControlTable::lines()) {
        auto face = [&](engine::Color4B color, engine::LabelTTF** inputs) {
            auto f = engine::LayerColor::create(color, kRowSize.width, kRowSize.height);
            auto name = label(actionName(line.action), kRowTextSize, kNameColor);
            name->setAnchorPoint({0, 0.5f});
            name->setPosition(kTextInset, kRowSize.height / 2);
            f->addChild(name);
            auto keys = label("", kRowTextSize, kInputColor);
            keys->setAnchorPoint({1, 0.5f});
            keys->setPosition(kRowSize.width - kTextInset, kRowSize.height / 2);
            f->addChild(keys);
            *inputs = keys.get();
            return f;
        };
        engine::LabelTTF* shown = nullptr;
        engine::LabelTTF* pressed = nullptr;
        const InputAction action = line.action;
        auto row = engine::MenuItemSprite::create(face(kRowFace, &shown), face(kRowPressed, &pressed),
                                                  [this, action](engine::Ref*) { listen(action); });
        row->setPosition(win.width / 2, y);
        menu->addChild(row);
        m_rows.push_back(row.get());
        m_inputLabels.push_back(shown);
        m_inputLabels.push_back(pressed);
        y -= kRowStep;
    }
    addChild(menu);
}

void ControlsPage::buildButtons() {
    auto menu = engine::Menu::create();
    auto defaults = OverlayButton::create(texts().defaults, kButtonSize, [this](engine::Ref*) { restoreDefaults(); });
    auto back = OverlayButton::create(texts().back, kButtonSize, [this](engine::Ref*) { close(); });
    const engine::Size win = engine::Director::shared().getVisibleSize();
    menu->setPosition(win.width / 2, kButtonY);
    defaults->setPosition(-kButtonSpread, 0);
    back->setPosition(kButtonSpread, 0);
    menu->addChild(defaults);
    menu->addChild(back);
    addChild(menu);
    m_pDefaultsButton = defaults.get();
    m_pBackButton = back.get();
}

std::string ControlsPage::inputsText(InputAction action) const {
    std::string text;
    for (const KeyBindings::Input& input : m_bindings.inputs(action))
        text += (text.empty() ? "" : ", ") + KeyBindings::nameOf(input);
    return text.empty() ? "-" : text;
}

std::string ControlsPage::conflictsText() const {
    const std::vector<KeyBindings::Conflict> conflicts = m_bindings.conflicts();
    if (conflicts.empty()) return "";
    const KeyBindings::Conflict& c = conflicts.front();
    std::string text = format(texts().conflict, KeyBindings::nameOf(c.input).c_str(), actionName(c.first),
                              actionName(c.second));
    if (conflicts.size() > 1) text += format(texts().more, int(conflicts.size() - 1));
    return text;
}

void ControlsPage::refresh() {
    const std::vector<KeyBindings::Conflict> conflicts = m_bindings.conflicts();
    for (const ControlLine& line : ControlTable::lines()) {
        const bool clash = std::any_of(conflicts.begin(), conflicts.end(), [&](const KeyBindings::Conflict& c) {
            return c.first == line.action || c.second == line.action;
        });
        const bool waiting = m_listening == line.action;
        const size_t i = static_cast<size_t>(line.action);
        for (engine::LabelTTF* l : {m_inputLabels[2 * i], m_inputLabels[2 * i + 1]}) {
            l->setString(waiting ? "..." : inputsText(line.action));
            l->setColor(waiting ? kListenColor : clash ? kConflictColor : kInputColor);
        }
    }
}

void ControlsPage::say(const std::string& text, bool warning) {
    m_status = text;
    m_pStatus->setString(text);
    m_pStatus->setColor(warning ? kConflictColor : kStatusColor);
}

const std::string& ControlsPage::status() const { return m_status; }

void ControlsPage::listen(InputAction action) {
    m_listening = action;
    refresh();
    say(format(texts().listen, actionName(action)), false);
}

bool ControlsPage::capture(const KeyBindings::Input& input) {
    if (!m_listening) return false;
    const InputAction action = *m_listening;
    m_listening.reset();
    if (!input.pad && input.code == SDLK_ESCAPE && input.modifier == KeyBindings::Modifier::None) {
        cancel();
        return true;
    }
    // The new input replaces the inputs of its kind: a key the keys, a button the buttons.
    std::vector<KeyBindings::Input> inputs = m_bindings.inputs(action);
    std::erase_if(inputs, [&](const KeyBindings::Input& old) { return old.pad == input.pad; });
    inputs.insert(input.pad ? inputs.end() : inputs.begin(), input);  // keys first, as the file has them
    m_bindings.setInputs(action, std::move(inputs));
    changed();
    return true;
}

void ControlsPage::cancel() {
    m_listening.reset();
    refresh();
    say(conflictsText(), true);
}

void ControlsPage::restoreDefaults() {
    m_listening.reset();
    m_bindings = KeyBindings();
    changed();
    if (m_status.empty()) say(texts().restored, false);
}

void ControlsPage::changed() {
    refresh();
    const std::string failure = m_onChange ? m_onChange(m_bindings) : std::string();
    say(failure.empty() ? conflictsText() : failure, true);
}

void ControlsPage::close() {
    // Removing the page may destroy it: keep it alive until the call returns.
    engine::RefPtr<ControlsPage> keep(this);
    removeFromParent();
}

bool ControlsPage::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (listening()) cancel();
    return true;
}

void ControlsPage::onKeyReleased(int keyCode, engine::Event* event) {
    // The settings dialog below never hears a key while the page is up.
    if (event) event->stopPropagation();
    if (keyCode == engine::KeyCode::Back && !listening()) close();
}

} // namespace platform
