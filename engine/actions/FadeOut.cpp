#include "engine/actions/FadeOut.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float duration) { return makeRef<FadeOut>(duration); }

RefPtr<Action> FadeOut::clone() const { return tagged(create(m_duration)); }

} // namespace engine
