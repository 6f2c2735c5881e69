#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Happens in a single step (update(1)) and hands the whole dt on.
class ActionInstant : public FiniteTimeAction {
public:
    float step(float dt) override;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
};

} // namespace engine
