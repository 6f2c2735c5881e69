#pragma once
#include <string>

class CGameLayer;

namespace platform::sim {

// What hurt the plane: the enemy bullet or the body that touches it in the frame its hit
// points dropped. `by` is the bullet kind (BT_...) or the enemy kind (EK_...); `what` says
// which ("bullet", "ram", "contact"), empty when nothing touches the plane.
struct HitCause {
    std::string what;
    std::string by;
};

// Names the cause of a hit from outside, by looking at what overlaps the plane after the frame:
// the bullet that hit is still there (exploding), a rammer is dying where it struck. Of several
// things touching it, the one with the hardest hit.
class HitWitness {
public:
    static HitCause look(const CGameLayer& layer);
    static const char* bulletName(int kind);
};

} // namespace platform::sim
