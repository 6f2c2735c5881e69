#pragma once

class SelectMission;

namespace engine {
class MenuItem;
class Scene;
} // namespace engine

namespace platform {

// The chosen mission of the mission wheel as a button the focus can take: an invisible item
// over the middle bar of the wheel, in a menu of its own that takes no touch (the wheel's drag
// stays the finger's). Pressed, it starts the mission as Start does; up and down on it turn the
// wheel, so the focus stays on the mission while the player chooses.
class MissionWheelFocus {
public:
    static constexpr int kMenuTag = 4071;

    // Adds the item to a mission selection on `scene` that lacks it.
    static void attach(engine::Scene* scene);
    // The item on `screen`, or null.
    static engine::MenuItem* of(const SelectMission* screen);
    // Turns the wheel one bar up (`up`) or down; false at its end.
    static bool turn(SelectMission* screen, bool up);
};

} // namespace platform
