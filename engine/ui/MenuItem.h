#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a Menu can press. A press selects it; releasing on it activates it, which calls
// the callback with the item as sender. A disabled item ignores touches and activation.
// Anchor (0.5, 0.5); the touch area is the content rectangle.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create(Callback callback = {});

    MenuItem();
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // Calls the callback (enabled items only).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The content rectangle in the parent's space (the item's bounding box).
    Rect rect() const { return getBoundingBox(); }
    // Is the world point on the item (tested in the item's own space, so rotation counts)?
    bool containsWorldPoint(Vec2 worldPoint) const;

private:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
