#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

// A list of sprite frames shown for a fixed delay each, optionally putting the sprite's
// original frame back at the end.
class Animation : public Ref {
public:
    static constexpr int kMaxPatternFrames = 32;

    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame,
                                    bool restoreOriginalFrame = false);
    // Frames named by `nameOf(1)`, `nameOf(2)`, ... from the sprite-frame cache, stopping at the
    // first name the cache lacks and after `maxFrames`.
    static RefPtr<Animation> fromNumberedFrames(const std::function<std::string(int)>& nameOf,
                                                float delayPerFrame,
                                                int maxFrames = kMaxPatternFrames,
                                                bool restoreOriginalFrame = false);
    // Same with a printf pattern holding one integer conversion ("Explode03_%02d.png"), numbered
    // from `firstNumber` on. A pattern with any other conversion gives an empty animation.
    static RefPtr<Animation> fromPattern(const std::string& pattern, float delayPerFrame,
                                         int maxFrames = kMaxPatternFrames,
                                         bool restoreOriginalFrame = false, int firstNumber = 1);
    // The frame name for `number`, or "" when `pattern` is not a one-integer pattern.
    static std::string formatFrameName(const std::string& pattern, int number);

    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame, bool restore)
        : m_frames(std::move(frames)), m_delay(delayPerFrame < 0 ? 0 : delayPerFrame),
          m_restoreOriginalFrame(restore) {}

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    size_t getFrameCount() const { return m_frames.size(); }
    float getDelayPerUnit() const { return m_delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    void addSpriteFrame(const RefPtr<SpriteFrame>& frame);

private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay;
    bool m_restoreOriginalFrame;
};

} // namespace engine
