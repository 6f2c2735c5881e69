#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr size_t kMaxIdleHoles = 64;

Scheduler& scheduler() { return Director::shared().getScheduler(); }
ActionManager& actionManager() { return Director::shared().getActionManager(); }

uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

Color3B multiply(Color3B a, Color3B b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}


} // namespace

RefPtr<Node> Node::create() {
    auto node = makeRef<Node>();
    node->init();
    return node;
}

Node::Node() = default;

Node::~Node() {
    for (auto& child : m_children)
        if (child) child->m_parent = nullptr;
    Director& director = Director::shared();
    director.getActionManager().forgetTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    if (m_eventListenerCount > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
    NotificationCenter::shared().removeAllObservers(this);
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) {
    if (child) addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Adding an ancestor (or the node itself) would make a cycle; there is nothing sound to do.
    if (!child || isDescendantOf(child)) return;
    RefPtr<Node> keep(child);
    if (child->m_parent) child->m_parent->removeChild(child, false);
    if (child->m_parent) return;  // its exit handler re-parented it
    child->m_tag = tag;
    child->m_localZOrder = localZOrder;
    insertChild(child);
    child->m_parent = this;
    if (m_running) child->onEnter();
}

void Node::insertChild(Node* child) {
    static uint64_t lastStamp = 0;
    // Holes keep their keys, so the search and the insert need not close them first.
    m_childOrderStamp = ++lastStamp;
    child->m_arrival = lastStamp;
    const int z = child->m_localZOrder;
    auto at = std::upper_bound(m_childKeys.begin(), m_childKeys.end(), z,
                               [](int value, const ChildKey& key) { return value < key.z; });
    const auto index = at - m_childKeys.begin();
    m_childKeys.insert(at, ChildKey{z, lastStamp});
    m_children.insert(m_children.begin() + index, RefPtr<Node>(child));
}

std::ptrdiff_t Node::findChildSlot(const Node* child) const {
    const ChildKey wanted{child->m_localZOrder, child->m_arrival};
    auto at = std::lower_bound(m_childKeys.begin(), m_childKeys.end(), wanted, [](const ChildKey& a, const ChildKey& b) {
        return a.z < b.z || (a.z == b.z && a.arrival < b.arrival);
    });
    const auto index = at - m_childKeys.begin();
    if (at == m_childKeys.end() || m_children[size_t(index)].get() != child) return -1;
    return index;
}

void Node::closeChildHoles() const {
    if (m_childHoles == 0) return;
    size_t live = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        if (live != i) {
            m_children[live] = std::move(m_children[i]);
            m_childKeys[live] = m_childKeys[i];
        }
        ++live;
    }
    m_children.resize(live);
    m_childKeys.resize(live);
    m_childHoles = 0;
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    if (child->m_parent != this) return;  // a handler already moved it
    const std::ptrdiff_t slot = findChildSlot(child);
    if (slot >= 0) {
        m_children[size_t(slot)] = nullptr;
        ++m_childHoles;
        // Bounded even when nobody reads the list (a headless run): at most half of it holes.
        if (m_childHoles > kMaxIdleHoles && m_childHoles * 2 > m_children.size()) closeChildHoles();
    }
    child->m_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    const auto snapshot = childrenSnapshot();
    for (const auto& child : snapshot) {
        if (child->m_parent != this) continue;
        if (child->m_running) child->onExit();
        if (cleanup) child->cleanup();
        if (child->m_parent == this) child->m_parent = nullptr;
    }
    // Children added by the exit handlers stay.
    closeChildHoles();
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_parent != this) {
            m_children[i] = nullptr;
            ++m_childHoles;
        }
    closeChildHoles();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// These walks skip the holes instead of closing them: they run often in a busy frame.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : m_children)
        if (child && child->m_tag == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : m_children)
        if (child && child->m_name == name) return child.get();
    return nullptr;
}

bool Node::isDescendantOf(const Node* other) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == other) return true;
    return false;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this || child->m_localZOrder == z) return;
    RefPtr<Node> keep(child);
    const std::ptrdiff_t slot = findChildSlot(child);
    if (slot < 0) return;
    m_children.erase(m_children.begin() + slot);
    m_childKeys.erase(m_childKeys.begin() + slot);
    child->m_localZOrder = z;
    insertChild(child);
}

// ---------------------------------------------------------------- geometry

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchorPoint = anchor;
    markShapeChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorForPosition = ignore;
    markShapeChanged();
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    markShapeChanged();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    markShapeChanged();
}

void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }
void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }

uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity)
        return multiply(m_opacity, m_parent->getDisplayedOpacity());
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) return multiply(m_color, m_parent->getDisplayedColor());
    return m_color;
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    // T(position) * R(clockwise) * S * T(-anchor); a node ignoring its anchor for position has
    // its bottom-left corner on the position.
    Vec2 ap = getAnchorPointInPoints();
    Vec2 p = m_ignoreAnchorForPosition ? m_position + ap : m_position;
    float c = 1, s = 0;
    if (m_rotation != 0) {
        float rad = m_rotation * kDegreesToRadians;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    AffineTransform t;
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    t.tx = p.x - (t.a * ap.x + t.c * ap.y);
    t.ty = p.y - (t.b * ap.x + t.d * ap.y);
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect{0, 0, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    return actionManager().addAction(action, this);
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- scheduling

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
bool Node::isUpdateScheduled() const { return scheduler().isUpdateScheduled(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause() { m_paused = true; }
void Node::resume() { m_paused = false; }

void Node::update(float) {}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    m_running = true;
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    m_running = false;
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this) child->cleanup();
}

// ---------------------------------------------------------------- drawing

void Node::visit(RenderContext& context, const AffineTransform& parentWorld) {
    if (!m_visible) return;
    const AffineTransform world = parentWorld * nodeToParentTransform();
    const uint8_t inheritedOpacity = context.opacity;
    const Color3B inheritedColor = context.color;
    const uint8_t displayedOpacity = multiply(m_opacity, inheritedOpacity);
    const Color3B displayedColor = multiply(m_color, inheritedColor);
    auto forChildren = [&] {
        context.opacity = m_cascadeOpacity ? displayedOpacity : 255;
        context.color = m_cascadeColor ? displayedColor : Color3B::white();
    };

    closeChildHoles();
    size_t i = 0;
    forChildren();
    // Drawing leaves the children alone; the null tests only guard against a draw that does not.
    for (; i < m_children.size() && m_childKeys[i].z < 0; ++i)
        if (m_children[i]) m_children[i]->visit(context, world);
    context.opacity = displayedOpacity;
    context.color = displayedColor;
    draw(context, world);
    forChildren();
    for (; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->visit(context, world);

    context.opacity = inheritedOpacity;
    context.color = inheritedColor;
}

void Node::draw(RenderContext&, const AffineTransform&) {}

} // namespace engine
