#include "engine/actions/FadeIn.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float duration) { return makeRef<FadeIn>(duration); }

RefPtr<Action> FadeIn::clone() const { return tagged(create(m_duration)); }

} // namespace engine
