#include "engine/actions/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return makeRef<CallFunc>(std::move(function));
}

RefPtr<Action> CallFunc::clone() const { return tagged(create(m_function)); }

void CallFunc::update(float) {
    if (m_target && m_function) m_function();
}

} // namespace engine
