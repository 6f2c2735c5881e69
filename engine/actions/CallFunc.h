#pragma once
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once. The function may remove or destroy the action's target.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}

    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    std::function<void()> m_function;
};

} // namespace engine
