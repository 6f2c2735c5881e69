#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

namespace platform {

// The runtimes' own one-line notices: a band across the screen with the text centred on it
// (its only child), drawn only, never touched.
class NoticeBand {
public:
    static constexpr float kHeight = 30.0f;

    // The band's bottom edge at `y` in the design frame.
    static engine::RefPtr<engine::Node> create(const std::string& text, engine::Color4B band, engine::Color3B textColor,
                                               float y);
};

} // namespace platform
