#pragma once
#include "engine/base/Geometry.h"
#include "engine/input/EventListenerAcceleration.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
struct Touch;
struct Acceleration;

// A full-screen node that can take touches (one by one), the key-released events and the
// accelerometer through virtual handlers. Its position places its bottom-left corner.
class Layer : public Node {
public:
    static RefPtr<Layer> create();

    Layer();
    ~Layer() override;

    // Touches go to the handlers below while the layer runs and is visible; it is asked in
    // draw order, topmost first. A layer that claims a touch gets its moves and end.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchListener != nullptr; }
    // Swallowing (the default) keeps a claimed touch from the listeners below.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener.get(); }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keyListener != nullptr; }
    // keyCode: KeyCode values; the device back key is KeyCode::Back (6).
    virtual void onKeyReleased(int keyCode, Event* event);

    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelListener != nullptr; }
    virtual void onAcceleration(const Acceleration& acceleration, Event* event);

private:
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
    RefPtr<EventListenerKeyboard> m_keyListener;
    RefPtr<EventListenerAcceleration> m_accelListener;
    bool m_swallowsTouches = true;
};

} // namespace engine
