#include "platform/controls/PadNotice.h"

#include <cstdio>

#include "engine/scene/Scene.h"
#include "platform/controls/NoticeBand.h"
#include "platform/host/HostOverlay.h"

namespace platform {

namespace {

constexpr engine::Color4B kBand{20, 45, 80, 215};
constexpr engine::Color3B kTextColor{235, 245, 255};

struct PadText {
    bool connected;
    const char* english;  // one string: the pad's name
    const char* chinese;
};

constexpr PadText kTexts[] = {
    {true, "Gamepad connected: %s", "手柄已连接：%s"},
    {false, "Gamepad disconnected: %s", "手柄已断开：%s"},
};

} // namespace

PadNotice::~PadNotice() { hide(); }

std::string PadNotice::text(bool connected, const std::string& padName, engine::LanguageType language) {
    for (const PadText& t : kTexts) {
        if (t.connected != connected) continue;
        char line[256];
        std::snprintf(line, sizeof line, language == engine::LanguageType::Chinese ? t.chinese : t.english,
                      padName.c_str());
        return line;
    }
    return "";
}

void PadNotice::show(bool connected, const std::string& padName) {
    hide();
    m_text = text(connected, padName, engine::Device::getLanguage());
    m_fLeft = kShowSeconds;
    update();
}

void PadNotice::step(float dt) {
    if (m_fLeft > 0.0f) m_fLeft -= dt;
}

void PadNotice::update() {
    if (m_fLeft <= 0.0f) {
        hide();
        return;
    }
    engine::Scene* scene = HostOverlay::targetScene();
    if (m_band && m_band->getParent() == scene) return;
    if (m_band) m_band->removeFromParent();
    m_band = nullptr;
    if (!scene) return;
    m_band = NoticeBand::create(m_text, kBand, kTextColor, NoticeBand::kHeight);
    scene->addChild(m_band, kZOrder);
}

void PadNotice::hide() {
    if (m_band) m_band->removeFromParent();
    m_band = nullptr;
    m_fLeft = 0.0f;
}

} // namespace platform
