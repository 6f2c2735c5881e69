#include "engine/actions/CallFuncN.h"

namespace engine {

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return makeRef<CallFuncN>(std::move(function));
}

RefPtr<Action> CallFuncN::clone() const { return tagged(create(m_function)); }

void CallFuncN::update(float) {
    if (m_target && m_function) m_function(m_target);
}

} // namespace engine
