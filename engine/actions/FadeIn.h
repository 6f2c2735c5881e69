#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its opacity up to 255.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    RefPtr<Action> clone() const override;
};

} // namespace engine
