/*
 * Forwards touches, key releases and accelerometer readings to virtual handlers. The three inputs
 * share one pattern: the listener pointer doubles as the enabled flag, switching on creates a
 * listener whose callbacks call this layer's handlers and registers it, and switching off
 * unregisters it and drops the reference. The default handlers do nothing, except that
 * onTouchBegan claims the touch.
 */
#include "engine/scene/Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
EventDispatcher& dispatcher() { return Director::shared().getEventDispatcher(); }
} // namespace

RefPtr<Layer> Layer::create() {
    auto layer = makeRef<Layer>();
    layer->init();
    return layer;
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    // The anchor no longer affects placement but remains the pivot: a 480 x 800 layer scales and
    // rotates about (240, 400).
    setAnchorPoint({0.5f, 0.5f});
    // Read once, at construction: a later change of design resolution does not resize this layer.
    setContentSize(Director::shared().getVisibleSize());
}

// The node's destructor removes the listeners; they only hold a raw pointer back to us.
Layer::~Layer() = default;

void Layer::setTouchEnabled(bool enabled) {
    // Without this test a second enable would register another listener and lose track of the
    // first.
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        dispatcher().removeEventListener(m_touchListener.get());
        m_touchListener = nullptr;
        return;
    }
    m_touchListener = EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(m_swallowsTouches);
    // A counted reference in the capture would form a cycle with m_touchListener and keep the
    // layer from ever being freed.
    m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void Layer::setSwallowsTouches(bool swallow) {
    // Stored as well as forwarded, so the choice holds when touches are enabled later or switched
    // off and on again.
    m_swallowsTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

// Claiming by default makes a plain touch-enabled layer a modal blocker.
bool Layer::onTouchBegan(Touch*, Event*) { return true; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == isKeypadEnabled()) return;
    if (!enabled) {
        dispatcher().removeEventListener(m_keyListener.get());
        m_keyListener = nullptr;
        return;
    }
    m_keyListener = EventListenerKeyboard::create();
    m_keyListener->onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(m_keyListener, this);
}

void Layer::onKeyReleased(int, Event*) {}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == isAccelerometerEnabled()) return;
    if (!enabled) {
        dispatcher().removeEventListener(m_accelListener.get());
        m_accelListener = nullptr;
        return;
    }
    m_accelListener = EventListenerAcceleration::create(
        [this](const Acceleration& a, Event* e) { onAcceleration(a, e); });
    dispatcher().addEventListenerWithSceneGraphPriority(m_accelListener, this);
}

// Empty rather than pure virtual, like the other handlers, so that create() can instantiate a
// plain Layer.
void Layer::onAcceleration(const Acceleration&, Event*) {}

} // namespace engine
