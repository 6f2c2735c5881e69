#include "engine/actions/Animation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/assets/SpriteFrameCache.h"

namespace engine {

namespace {

// True when `pattern` holds exactly one integer conversion (flags, width, precision allowed)
// and otherwise only "%%": the only shape that is safe to hand to snprintf with one int.
bool isOneIntegerPattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (++i >= pattern.size()) return false;
        if (pattern[i] == '%') continue;
        while (i < pattern.size() && std::strchr("-+ 0#", pattern[i])) ++i;
        while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) ++i;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) ++i;
        }
        if (i >= pattern.size() || !std::strchr("diuxX", pattern[i])) return false;
        ++conversions;
    }
    return conversions == 1;
}

} // namespace

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame,
                                    bool restoreOriginalFrame) {
    std::erase_if(frames, [](const RefPtr<SpriteFrame>& f) { return !f; });
    return makeRef<Animation>(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

RefPtr<Animation> Animation::fromNumberedFrames(const std::function<std::string(int)>& nameOf,
                                                float delayPerFrame, int maxFrames,
                                                bool restoreOriginalFrame) {
    std::vector<RefPtr<SpriteFrame>> frames;
    const SpriteFrameCache& cache = SpriteFrameCache::shared();
    for (int number = 1; nameOf && number <= maxFrames; ++number) {
        RefPtr<SpriteFrame> frame = cache.getSpriteFrameByName(nameOf(number));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return create(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

std::string Animation::formatFrameName(const std::string& pattern, int number) {
    if (!isOneIntegerPattern(pattern)) return {};
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), number);
    if (length <= 0) return {};
    std::string name(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(name.data(), name.size(), pattern.c_str(), number);
    name.resize(static_cast<size_t>(length));
    return name;
}

RefPtr<Animation> Animation::fromPattern(const std::string& pattern, float delayPerFrame, int maxFrames,
                                         bool restoreOriginalFrame, int firstNumber) {
    if (!isOneIntegerPattern(pattern)) return create({}, delayPerFrame, restoreOriginalFrame);
    // Names are formatted into a buffer and looked up by view: an animation made when an item
    // drops or a bullet is fired asks the heap for its frame list alone.
    std::vector<RefPtr<SpriteFrame>> frames;
    frames.reserve(static_cast<size_t>(std::clamp(maxFrames, 0, kMaxPatternFrames)));
    const SpriteFrameCache& cache = SpriteFrameCache::shared();
    char name[256];
    for (int count = 1; count <= maxFrames; ++count) {
        const int number = firstNumber - 1 + count;
        const int length = std::snprintf(name, sizeof name, pattern.c_str(), number);
        if (length <= 0 || size_t(length) >= sizeof name) {
            // Too long for the buffer: the general path, which has no limit.
            RefPtr<SpriteFrame> frame = cache.getSpriteFrameByName(formatFrameName(pattern, number));
            if (!frame) break;
            frames.push_back(std::move(frame));
            continue;
        }
        RefPtr<SpriteFrame> frame = cache.getSpriteFrameByName(std::string_view(name, size_t(length)));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return create(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

void Animation::addSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    if (frame) m_frames.push_back(frame);
}

} // namespace engine
