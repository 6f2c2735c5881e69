#pragma once
#include <string>

#include "engine/scene/Sprite.h"

// One card of the daily sign-in: its background, the day caption, the reward picture and the
// reward count, in the plain or the highlighted look.
class MRDLSprite : public engine::Sprite {
public:
    static constexpr engine::Color3B kHighlightedCaption{28, 218, 255};
    static constexpr engine::Color3B kHighlightedCount{249, 189, 47};

    static engine::RefPtr<MRDLSprite> createMRDLSprite(const char* picture, int day, int count, bool highlighted);

    // The localised day caption with the day filled in. Only "%d" or "%i" (with an optional
    // width) takes the number, once, and "%%" gives "%"; anything else stays text, so a text
    // document can never make the formatting read what is not there.
    static std::string formatDay(const std::string& format, int day);

    bool initCard(const char* picture, int day, int count, bool highlighted);
};
