#include "engine/actions/AnimationCache.h"

#include "engine/assets/SpriteFrameCache.h"

namespace engine {

AnimationCache& AnimationCache::shared() {
    static AnimationCache instance;
    return instance;
}

RefPtr<Animation> AnimationCache::fromPattern(std::string_view pattern, float delayPerFrame, int maxFrames,
                                              bool restoreOriginalFrame, int firstNumber) {
    const uint64_t generation = SpriteFrameCache::shared().generation();
    for (Entry& entry : m_entries) {
        if (entry.pattern != pattern || entry.delay != delayPerFrame || entry.maxFrames != maxFrames ||
            entry.restore != restoreOriginalFrame || entry.firstNumber != firstNumber)
            continue;
        if (entry.generation != generation) {
            entry.animation =
                Animation::fromPattern(entry.pattern, delayPerFrame, maxFrames, restoreOriginalFrame, firstNumber);
            entry.generation = generation;
        }
        return entry.animation;
    }
    Entry entry{std::string(pattern), delayPerFrame, maxFrames, restoreOriginalFrame, firstNumber, generation, nullptr};
    entry.animation =
        Animation::fromPattern(entry.pattern, delayPerFrame, maxFrames, restoreOriginalFrame, firstNumber);
    m_entries.push_back(std::move(entry));
    return m_entries.back().animation;
}

} // namespace engine
