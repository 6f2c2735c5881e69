#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) { return makeRef<DelayTime>(duration); }

RefPtr<Action> DelayTime::clone() const { return tagged(create(m_duration)); }

} // namespace engine
