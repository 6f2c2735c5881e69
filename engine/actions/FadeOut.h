#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its opacity down to 0.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    RefPtr<Action> clone() const override;
};

} // namespace engine
