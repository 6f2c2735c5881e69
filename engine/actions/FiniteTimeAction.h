#pragma once
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/PoolAllocator.h"

namespace engine {

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration < 0 ? 0 : duration) {}
    float m_duration;
};

// Pooled: sequences and groups are made on every hit and every shot.
using FiniteTimeActionList = std::vector<RefPtr<FiniteTimeAction>, PoolAllocator<RefPtr<FiniteTimeAction>>>;

namespace detail {
inline RefPtr<FiniteTimeAction> asFinite(FiniteTimeAction* action) { return action; }
template <class T>
RefPtr<FiniteTimeAction> asFinite(const RefPtr<T>& action) { return RefPtr<FiniteTimeAction>(action); }
} // namespace detail

} // namespace engine
