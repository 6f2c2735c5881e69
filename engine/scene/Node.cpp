/*
 * Keeps a tree of nodes and does its per-frame work: child order, transforms, entering and
 * leaving, and drawing. Adding, removing and reordering children write to a sorted list with null
 * holes and to a second list of waiting arrivals; visit() and the other readers of the settled
 * list first fold the two into one. Setters raise a dirty flag, and the local transform is rebuilt
 * when next asked for. Actions and timed callbacks are passed on to the managers owned by the
 * shared director. Handlers run in the middle of many operations and may change the tree, so the
 * code holds references and checks the parent again after calling them.
 */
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
// Shared floor for two limits: holes in the list and waiting arrivals are left alone up to this
// count, so small lists are not tidied over and over. Above it the share of the list decides: 65
// holes among 100 entries are closed (130 > 100), among 200 they stay.
constexpr size_t kMaxIdleHoles = 64;
// Up to this many arrivals are put in z order by insertion.
constexpr size_t kShortArrivals = 64;
// A child whose place has at most this many entries after it goes straight into the list.
constexpr size_t kShortShift = 32;

Scheduler& scheduler() { return Director::shared().getScheduler(); }
ActionManager& actionManager() { return Director::shared().getActionManager(); }

// Treats 255 as one, so multiplying by 255 changes nothing. The product is computed as int and
// cannot overflow, and the division rounds down: 128 * 128 / 255 gives 64.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

Color3B multiply(Color3B a, Color3B b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

// Reads both nodes without a null test, so holes must be gone before anything is sorted or merged
// with it.
bool zLess(const RefPtr<Node>& a, const RefPtr<Node>& b) { return a->getLocalZOrder() < b->getLocalZOrder(); }

// Swaps an entry back only past strictly greater z values, so equal ones keep their order of
// arrival.
void insertionSortByZ(RefPtr<Node>* first, RefPtr<Node>* last) {
    for (RefPtr<Node>* at = first + 1; at < last; ++at)
        for (RefPtr<Node>* p = at; p > first && zLess(*p, *(p - 1)); --p) p->swap(*(p - 1));
}

// Stable. Sorts halves, then merges them through `buffer` (as long as the left half).
void mergeSortByZ(RefPtr<Node>* first, RefPtr<Node>* last, RefPtr<Node>* buffer) {
    const auto count = size_t(last - first);
    if (count <= kShortArrivals) {
        insertionSortByZ(first, last);
        return;
    }
    RefPtr<Node>* middle = first + count / 2;
    mergeSortByZ(first, middle, buffer);
    mergeSortByZ(middle, last, buffer);
    // The halves already follow each other when the right one does not start below the end of the
    // left, and the merge can be skipped.
    if (!zLess(*middle, *(middle - 1))) return;
    // Moving the left half out frees the room the merge writes into. The output cannot overtake
    // the unread part of the right half, because it is ahead of the start by just the number of
    // entries consumed so far. On equal z std::merge takes from the buffer first, which keeps the
    // sort stable.
    RefPtr<Node>* bufferEnd = std::move(first, middle, buffer);
    std::merge(std::make_move_iterator(buffer), std::make_move_iterator(bufferEnd), std::make_move_iterator(middle),
               std::make_move_iterator(last), first, zLess);
}

// Stable, and with no heap (std::stable_sort takes a buffer every time): `buffer` holds as
// many empty entries as there are nodes, and is left empty.
void sortByZ(NodeList& nodes, RefPtr<Node>* buffer) {
    if (std::is_sorted(nodes.begin(), nodes.end(), zLess)) return;
    mergeSortByZ(nodes.data(), nodes.data() + nodes.size(), buffer);
}

// The first child in child order that matches: the first listed one, unless an arrival (which
// comes after every listed child of its z) has a lower z.
template <class Match>
Node* firstChildWhere(const NodeList& listed, const NodeList& arrivals, Match match) {
    Node* found = nullptr;
    for (const auto& child : listed)
        if (child && match(*child)) {
            found = child.get();
            break;
        }
    // The strict comparison settles ties: with a listed match at z 5, an arrival at z 5 loses and
    // one at z 3 wins, and of two arrivals at z 3 the earlier is kept.
    for (const auto& child : arrivals)
        if (child && match(*child) && (!found || child->getLocalZOrder() < found->getLocalZOrder())) found = child.get();
    return found;
}

} // namespace

RefPtr<Node> Node::create() {
    auto node = makeRef<Node>();
    node->init();
    return node;
}

Node::Node() = default;

// The children leave first, while the node's own state is still intact for their exit handlers.
// The listener count and the links to schedule and action entries are not written here; they
// belong to the dispatcher, the scheduler and the action manager, which are told to let go of the
// node.
void Node::resetAsNew() {
    removeAllChildrenWithCleanup(true);
    m_children.clear();
    m_arrivals.clear();
    Director& director = Director::shared();
    director.getActionManager().forgetTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    if (m_eventListenerCount > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
    NotificationCenter::shared().removeAllObservers(this);
    m_userObject = nullptr;

    m_parent = nullptr;
    m_changeWatch = nullptr;
    m_tag = kInvalidTag;
    m_running = false;
    m_paused = false;
    m_transformDirty = true;
    m_ignoreAnchorForPosition = false;
    m_position = {};
    m_rotation = 0;
    m_shapeStamp = 0;
    m_scaleX = m_scaleY = 1;
    m_anchorPoint = {};
    m_contentSize = {};
    m_transform = {};
    // The hole counts must go back to zero together with the emptied lists, since
    // getChildrenCount() subtracts them from the list sizes.
    m_childHoles = 0;
    m_firstChildHole = 0;
    m_arrivalHoles = 0;
    m_childSlot = 0;
    m_arriving = false;
    m_childOrderStamp = 0;
    m_name.clear();
    m_localZOrder = 0;
    m_visible = true;
    m_color = Color3B::white();
    m_opacity = 255;
    m_cascadeOpacity = false;
    m_cascadeColor = false;
}

// Children may outlive the node through other references, so their parent pointers are cleared in
// both lists; otherwise they would point to freed memory. They get no onExit() or cleanup() from
// here.
Node::~Node() {
    for (auto& child : m_children)
        if (child) child->m_parent = nullptr;
    for (auto& child : m_arrivals)
        if (child) child->m_parent = nullptr;
    Director& director = Director::shared();
    director.getActionManager().forgetTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    if (m_eventListenerCount > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
    NotificationCenter::shared().removeAllObservers(this);
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) {
    // Both short overloads end in the virtual three-argument one, so a subclass overriding that
    // one sees these additions too.
    if (child) addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Adding an ancestor (or the node itself) would make a cycle; there is nothing sound to do.
    if (!child || isDescendantOf(child)) return;
    // Leaving the old parent may drop the last other reference to the child.
    RefPtr<Node> keep(child);
    // Without cleanup, so the child's actions and schedules survive the move. Its onExit() still
    // runs if it was running.
    if (child->m_parent) child->m_parent->removeChild(child, false);
    if (child->m_parent) return;  // its exit handler re-parented it
    // Tag and z are written before the insertion because insertChild() places the child by its z.
    child->m_tag = tag;
    child->m_localZOrder = localZOrder;
    const uint64_t stampBefore = m_childOrderStamp;
    insertChild(child);
    child->m_parent = this;
    childInserted(child, stampBefore);
    // Entering comes last, when the slot and the parent are set and childInserted() has run. The
    // parent is compared again because that hook may have moved the child.
    if (m_running && child->m_parent == this) child->onEnter();
}

// Places the child by the z it already has, either directly in the list or among the arrivals. The
// caller must hold a reference and make sure the child has no entry here yet. The stamp counter is
// shared by all nodes, so two nodes never take the same value from it.
void Node::insertChild(Node* child) {
    static uint64_t lastStamp = 0;
    m_childOrderStamp = ++lastStamp;
    // Nothing waits and its place is near the end (a tree being built, a small node): straight
    // into the list, shifting the few entries after it.
    if (m_arrivals.empty()) {
        const int z = child->m_localZOrder;
        size_t at = m_children.size();
        const size_t nearest = at > kShortShift ? at - kShortShift : 0;
        while (at > nearest && (!m_children[at - 1] || m_children[at - 1]->m_localZOrder > z)) --at;
        // The backward scan passes holes and higher z values. It found the place if it reached the
        // front or stopped behind a live child of the same or lower z; otherwise it ran out of its
        // 32 steps and the child has to wait. With z values 0, 0, 5 a new 0 goes to index 2 and
        // the 5 moves to 3.
        if (at == 0 || (m_children[at - 1] && m_children[at - 1]->m_localZOrder <= z)) {
            m_children.insert(m_children.begin() + std::ptrdiff_t(at), RefPtr<Node>(child));
            child->m_childSlot = at;
            child->m_arriving = false;
            // Entries behind the new one moved up by one, so their remembered slots must follow,
            // or findChildSlot() would no longer find them.
            for (size_t i = at + 1; i < m_children.size(); ++i)
                if (m_children[i]) m_children[i]->m_childSlot = i;
            // A first hole at or behind the insertion point was shifted as well: a hole at 4 is at
            // 5 after an insertion at 2.
            if (m_childHoles != 0 && m_firstChildHole >= at) ++m_firstChildHole;
            return;
        }
    }
    // From here the slot counts within the arrivals, and m_arriving tells findChildSlot() which
    // list to look in.
    child->m_childSlot = m_arrivals.size();
    child->m_arriving = true;
    m_arrivals.emplace_back(child);
    // Bounded even when nobody reads the list (a headless run): fewer arrivals than half of it.
    if (m_arrivals.size() > kMaxIdleHoles && m_arrivals.size() * 2 > m_children.size()) settleChildren();
}

// Takes constant time by trusting the remembered slot, then checks that the entry really holds
// this child, so a slot that does not fit yields -1 instead of another node's entry.
std::ptrdiff_t Node::findChildSlot(const Node* child) const {
    const NodeList& entries = child->m_arriving ? m_arrivals : m_children;
    const size_t slot = child->m_childSlot;
    if (slot >= entries.size() || entries[slot].get() != child) return -1;
    return std::ptrdiff_t(slot);
}

// Drops the list's reference, so the caller must hold its own; the parent pointer is left to the
// caller too. Other children keep their slots, because an entry is either nulled in place or
// popped from the very end.
void Node::vacateChildSlot(Node* child) {
    const std::ptrdiff_t found = findChildSlot(child);
    if (found < 0) return;
    const auto slot = size_t(found);
    if (child->m_arriving) {
        child->m_arriving = false;
        m_arrivals[slot] = nullptr;
        ++m_arrivalHoles;
    } else if (slot + 1 == m_children.size()) {
        m_children.pop_back();
    } else {
        m_children[slot] = nullptr;
        // With no holes the stored index is left over from earlier and means nothing, so it is
        // overwritten without comparing.
        if (m_childHoles == 0 || slot < m_firstChildHole) m_firstChildHole = slot;
        ++m_childHoles;
    }
}

// Holes go first: mergeArrivals() reads the z of listed children without a null test.
void Node::settleChildren() const {
    closeChildHoles();
    mergeArrivals();
}

void Node::closeChildHoles() const {
    if (m_childHoles == 0) return;
    // The children before the first hole stay where they are.
    RefPtr<Node>* const entries = m_children.data();
    const size_t size = m_children.size();
    // `live` is the next place to fill and is a hole at each swap. For A, -, B, -, C it starts at
    // 1: B goes to 1, C to 2, and the resize to 3 cuts off nothing but nulls.
    size_t live = m_firstChildHole;
    for (size_t i = live + 1; i < size; ++i) {
        Node* child = entries[i].get();
        if (!child) continue;
        entries[live].swap(entries[i]);  // onto a hole, so nothing is released
        child->m_childSlot = live++;
    }
    m_children.resize(live);
    m_childHoles = 0;
}

// Needs a list without holes. Every arrival came after every listed child, so it goes after
// the listed ones of its z, and after the arrivals of its z before it.
void Node::mergeArrivals() const {
    if (m_arrivals.empty()) return;
    if (m_arrivalHoles != 0) {
        // This makes the remaining arrivals' slots stale for a moment; the merge below gives each
        // of them a new one.
        std::erase_if(m_arrivals, [](const RefPtr<Node>& node) { return node.get() == nullptr; });
        m_arrivalHoles = 0;
    }
    // From the back, so each listed child moves at most once. The room the arrivals will take
    // is the sort's buffer first.
    const size_t listed = m_children.size();
    m_children.resize(listed + m_arrivals.size());
    sortByZ(m_arrivals, m_children.data() + listed);
    // `from` counts the listed children not yet passed, `to` is the lowest place already filled.
    // Listed z values 0, 1, 5 with arrivals 1, 3 start at 3 and 5: the 5 moves to index 4, the 3
    // lands at 3, and the new 1 at 2, behind the old 1. Listed children in front of the last
    // arrival placed keep their slots.
    size_t from = listed, to = m_children.size();
    for (size_t j = m_arrivals.size(); j-- > 0;) {
        Node* arrival = m_arrivals[j].get();
        const int z = arrival->m_localZOrder;
        while (from > 0 && m_children[from - 1]->m_localZOrder > z) {
            Node* moved = m_children[--from].get();
            m_children[--to].swap(m_children[from]);
            moved->m_childSlot = to;
        }
        m_children[--to].swap(m_arrivals[j]);
        arrival->m_childSlot = to;
        arrival->m_arriving = false;
    }
    m_arrivals.clear();
}

// Exit and cleanup run while the child is still linked, so its handlers can reach the parent and
// siblings. `keep` holds the child through them and past the loss of its entry.
void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    if (child->m_parent != this) return;  // a handler already moved it
    vacateChildSlot(child);
    // Bounded even when nobody reads the list (a headless run): at most half of it holes.
    if (m_childHoles > kMaxIdleHoles && m_childHoles * 2 > m_children.size()) closeChildHoles();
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
    // The copy keeps the children alive and the walk valid while exit handlers add or remove
    // nodes.
    const auto snapshot = childrenSnapshot();
    for (const auto& child : snapshot) {
        // A handler of an earlier child may have taken this one away already.
        if (child->m_parent != this) continue;
        if (child->m_running) child->onExit();
        if (cleanup) child->cleanup();
        if (child->m_parent != this) continue;  // its exit handler moved it
        vacateChildSlot(child.get());
        child->m_parent = nullptr;
    }
    // Children added by the exit handlers stay.
    settleChildren();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// These walks skip the holes and look at the arrivals instead of settling the list: they run
// often in a busy frame.
Node* Node::getChildByTag(int tag) const {
    const auto match = [tag](const Node& child) { return child.m_tag == tag; };
    // The common case alone: nothing waits, so the first listed match is the one.
    if (m_arrivals.empty()) {
        for (const auto& child : m_children)
            if (child && match(*child)) return child.get();
        return nullptr;
    }
    return firstChildWhere(m_children, m_arrivals, match);
}

Node* Node::getChildByName(const std::string& name) const {
    return firstChildWhere(m_children, m_arrivals, [&name](const Node& child) { return child.getName() == name; });
}

// A node counts as its own descendant, which is how addChild() refuses to add a node to itself.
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

// Moves the entry without leaving the tree: no onExit(), onEnter() or childInserted(), but a new
// order stamp. `keep` is needed because vacating the slot drops the list's reference.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this || child->m_localZOrder == z) return;
    RefPtr<Node> keep(child);
    if (findChildSlot(child) < 0) return;
    vacateChildSlot(child);
    // Changed while the child is in neither list, so the sorted list never holds an entry with the
    // wrong z.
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

// Climbs until it meets a parent that does not cascade. An opacity of 128 under a cascading parent
// of 128 shows as 64; the grandparent counts only if it cascades too. The result matches what
// visit() computes on the way down.
uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity)
        return multiply(m_opacity, m_parent->getDisplayedOpacity());
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) return multiply(m_color, m_parent->getDisplayedColor());
    return m_color;
}

// Returns a reference to the cached matrix, whose contents change when it is rebuilt after a later
// setter; copy it to keep a value.
const AffineTransform& Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    // T(position) * R(clockwise) * S * T(-anchor); a node ignoring its anchor for position has
    // its bottom-left corner on the position.
    Vec2 ap = getAnchorPointInPoints();
    // Adding the anchor offset cancels its subtraction below at scale 1 without rotation. The node
    // still turns and scales about its anchor.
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
    // Chosen so that the anchor lands on `p`. At position (100, 50), size 40 x 20, anchor (0.5,
    // 0.5), scale 2 and no rotation, the anchor is (20, 10) in points and the translation is (100
    // - 40, 50 - 20) = (60, 30).
    t.tx = p.x - (t.a * ap.x + t.c * ap.y);
    t.ty = p.y - (t.b * ap.x + t.d * ap.y);
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first. The
    // product is not cached; a call costs one step per ancestor.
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
    // The anchor offset is in node space, so it has to be added before the conversion.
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
    // An action that belongs to another target is left running.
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
    // Repeat 0 means a single firing, after `delay`.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// Only sets the flag; schedules and actions stay registered.
void Node::pause() { m_paused = true; }
void Node::resume() { m_paused = false; }

void Node::update(float) {}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set before the walk, so a child added by a handler is entered by addChild() itself. The test
    // in the loop then keeps it from entering twice.
    m_running = true;
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit handler is not entered under a node that is
    // leaving.
    m_running = false;
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this && child->m_running) child->onExit();
}

// Reaches children whether they run or not, and leaves the running state and input listeners as
// they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const auto& child : childrenSnapshot())
        if (child->m_parent == this) child->cleanup();
}

// ---------------------------------------------------------------- drawing

void Node::visit(RenderContext& context, const AffineTransform& parentWorld) {
    // Hides the whole subtree, whatever the children's own flags say.
    if (!m_visible) return;
    const AffineTransform world = parentWorld * nodeToParentTransform();
    const uint8_t inheritedOpacity = context.opacity;
    const Color3B inheritedColor = context.color;
    const uint8_t displayedOpacity = multiply(m_opacity, inheritedOpacity);
    const Color3B displayedColor = multiply(m_color, inheritedColor);
    // Without cascading the children start from full opacity and white, so neither this node's
    // tint nor that of its ancestors reaches them.
    auto forChildren = [&] {
        context.opacity = m_cascadeOpacity ? displayedOpacity : 255;
        context.color = m_cascadeColor ? displayedColor : Color3B::white();
    };

    // The loops below index the list directly and share `i`: the first stops at the first child
    // with z 0 or more, and the second goes on from there after the node has drawn itself.
    settleChildren();
    size_t i = 0;
    forChildren();
    // Drawing leaves the children alone; the null tests only guard against a draw that does not.
    for (; i < m_children.size() && (!m_children[i] || m_children[i]->m_localZOrder < 0); ++i)
        if (m_children[i]) m_children[i]->visit(context, world);
    context.opacity = displayedOpacity;
    context.color = displayedColor;
    draw(context, world);
    // draw() needed the node's own values in the context, so the children's are set again. Once
    // per group is enough, as visit() puts back what it found.
    forChildren();
    for (; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->visit(context, world);

    // The next sibling reads its inherited values from the same context.
    context.opacity = inheritedOpacity;
    context.color = inheritedColor;
}

void Node::draw(RenderContext&, const AffineTransform&) {}

} // namespace engine
