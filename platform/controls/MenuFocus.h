#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "platform/controls/FrontDialog.h"
#include "platform/host/QuitConfirmOverlay.h"

namespace engine {
class DrawNode;
class EventDispatcher;
class MenuItem;
class Node;
class Scene;
} // namespace engine

namespace platform {

// A keyboard and gamepad focus over the buttons of the screen or dialog in front: the enabled,
// visible items of enabled menus, minus everything a dialog in front covers (a visible layer
// that swallows touches hides the buttons drawn before it), and only the dialog's own buttons
// when FrontDialog names them. Tab and Shift+Tab walk them in reading order, the arrows go to
// the nearest button that way, Enter taps the focused one as a finger would. A dialog coming to
// the front puts the focus on its first choice. The focus shows as a ring once a key has moved
// it, and hides for the mouse and in flight.
class MenuFocus {
public:
    enum class Move { Next, Previous, Up, Down, Left, Right };

    static constexpr int kRingZOrder = QuitConfirmOverlay::kZOrder + 1;  // above the host's overlays
    static constexpr float kRowTolerance = 24.0f;       // centres this close in y share a row

    MenuFocus();
    ~MenuFocus();

    // Stroke `n` (0 innermost) of the ring around the box low..high, kept inside `frame`, the
    // outermost stroke on its edge at worst, so a button at the edge keeps its whole ring.
    static engine::Rect ringStroke(engine::Vec2 low, engine::Vec2 high, int n, engine::Size frame);

    // The buttons a player can press now on `root`, in reading order (rows top to bottom,
    // each left to right).
    static std::vector<engine::MenuItem*> candidates(engine::Node* root);

    // What is in front now; `arrived` when it has just come there: the focus goes to its first
    // choice and shows if `show` (a key was the player's last input).
    void follow(const FrontDialog& front, bool arrived, bool show);
    // The buttons the focus may take now, in reading order.
    std::vector<engine::MenuItem*> choices() const;

    // The focus moves (and shows); the first move on a screen focuses its first button.
    void move(Move where);
    // Taps the focused button; false when nothing is focused (or it has gone).
    bool press(engine::EventDispatcher& dispatcher);
    // Focuses `item` if it is a candidate now.
    bool focus(engine::MenuItem* item);
    // The mouse took over: the ring goes, the focus is kept for the next key.
    void hide() { m_bShown = false; }

    // Once per frame before drawing, while the focus shows: a focus that is no longer
    // pressable moves on to the first choice of what is in front now; the ring follows it.
    void update();

    engine::MenuItem* focused() const { return m_focused.get(); }
    bool shown() const { return m_bShown; }
    const engine::DrawNode* ring() const { return m_ring.get(); }

private:
    static engine::Scene* screen();
    engine::MenuItem* nearest(const std::vector<engine::MenuItem*>& items, engine::Vec2 direction) const;
    engine::MenuItem* firstOf(const std::vector<engine::MenuItem*>& items) const;
    void drawRing(engine::Scene* scene);

    engine::RefPtr<engine::MenuItem> m_focused;
    engine::RefPtr<engine::DrawNode> m_ring;
    FrontDialog m_front;
    bool m_bShown = false;
};

} // namespace platform
