#pragma once
#include <string>

#include "engine/base/Device.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace platform {

// A few seconds of "Gamepad connected" or "Gamepad disconnected" in a band near the foot of
// whatever screen is shown (just above the save notice's), in the player's language. Timed in
// logic steps, so it outlasts neither a paused battle nor a minimised window unseen.
class PadNotice {
public:
    static constexpr int kZOrder = (1 << 20) + 1;  // with the save notice, over the host's overlays
    static constexpr float kShowSeconds = 3.0f;

    PadNotice() = default;
    ~PadNotice();
    PadNotice(const PadNotice&) = delete;
    PadNotice& operator=(const PadNotice&) = delete;

    void show(bool connected, const std::string& padName);
    void step(float dt);
    // Before drawing: the band follows the screen, or goes once its time is up.
    void update();

    engine::Node* band() const { return m_band.get(); }
    const std::string& text() const { return m_text; }
    static std::string text(bool connected, const std::string& padName, engine::LanguageType language);

private:
    void hide();

    engine::RefPtr<engine::Node> m_band;
    std::string m_text;
    float m_fLeft = 0.0f;
};

} // namespace platform
