#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Animation.h"

namespace engine {

// Frame animations made from one-integer patterns (Animation::fromPattern), kept so that a
// picture played on every hit or shot is looked up and named once instead of each time. An
// entry is made again when the sprite-frame cache has changed since. The animations are
// shared: callers must not change them.
class AnimationCache {
public:
    static AnimationCache& shared();

    RefPtr<Animation> fromPattern(std::string_view pattern, float delayPerFrame,
                                  int maxFrames = Animation::kMaxPatternFrames,
                                  bool restoreOriginalFrame = false, int firstNumber = 1);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::string pattern;
        float delay;
        int maxFrames;
        bool restore;
        int firstNumber;
        uint64_t generation;
        RefPtr<Animation> animation;
    };
    std::vector<Entry> m_entries;
};

} // namespace engine
