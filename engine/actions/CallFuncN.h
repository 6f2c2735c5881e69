#pragma once
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once with the action's target.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> function);
    explicit CallFuncN(std::function<void(Node*)> function) : m_function(std::move(function)) {}

    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> m_function;
};

} // namespace engine
