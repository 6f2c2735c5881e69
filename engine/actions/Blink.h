#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Blinks the target `times` times over the duration: each blink is a hidden half then a shown
// half. Stopping it (at the end or early) restores the visibility the target had at the start.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    Blink(float duration, int times) : ActionInterval(duration), m_times(times < 0 ? 0 : times) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int m_times;
    bool m_originalVisible = true;
};

} // namespace engine
