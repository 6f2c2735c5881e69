#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
}

namespace platform {

// A runtime's page of controls over the settings dialog, as the focus code sees it: found on
// the scene by its tag, with the row the focus starts on and the button that closes it. The
// page itself (its bindings, how keys are named) belongs to the runtime that has one.
class ControlsPanel : public engine::Layer {
public:
    static constexpr int kTag = 7300;  // on the scene

    virtual engine::MenuItem* firstRow() const = 0;
    virtual engine::MenuItem* closeButton() const = 0;
};

} // namespace platform
