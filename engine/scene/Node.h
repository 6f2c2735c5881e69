#pragma once
// Ownership: factories (`create...`) return RefPtr<T>. addChild() retains the child, removing it
// from its parent releases it; a node lives while a RefPtr or a parent holds it. Keep a raw
// pointer only to a node that something else owns (a parent, a member RefPtr). Nodes must live
// on the heap (create(), makeRef<T>()), never on the stack.
//
// Running: a node runs between onEnter() and onExit(), i.e. while it is in the director's
// running scene. Its scheduled updates, timed callbacks, actions and input listeners only act
// while it runs (and while neither it nor the director is paused); scheduling and running
// actions before the node is added is fine, they start when it enters. Removing a node stops it
// at once, so a node removed mid-frame is never updated again in that frame; removing "with
// cleanup" also drops its actions and schedules, for the whole subtree.
//
// Subclasses that override one addChild overload must bring the others back with
// `using Node::addChild;`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class RenderContext;
struct SchedulerEntry;
struct ActionElement;
struct Touch;

class Node;
// A node's children. Pooled: nodes made every frame get and copy child lists all the time.
using NodeList = std::vector<RefPtr<Node>, PoolAllocator<RefPtr<Node>>>;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Repeat count for schedule() meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    static RefPtr<Node> create();

    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // Back to what a new node is, for a pool that reuses nodes, on a node nothing refers to:
    // its children, actions, schedules and listeners are let go of, and every property takes
    // its initial value.
    virtual void resetAsNew();

    // ---- hierarchy
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    template <class T>
    void addChild(const RefPtr<T>& child) { addChild(static_cast<Node*>(child.get())); }
    template <class T>
    void addChild(const RefPtr<T>& child, int z) { addChild(static_cast<Node*>(child.get()), z); }
    template <class T>
    void addChild(const RefPtr<T>& child, int z, int tag) {
        addChild(static_cast<Node*>(child.get()), z, tag);
    }

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);

    // First child in child order with this tag, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by local z-order, ties in order of arrival.
    const NodeList& getChildren() const {
        if (m_childHoles != 0 || !m_arrivals.empty()) settleChildren();
        return m_children;
    }
    // A copy that keeps every child alive: use it for walks that may add or remove children.
    NodeList childrenSnapshot() const { return getChildren(); }
    size_t getChildrenCount() const {
        return m_children.size() - m_childHoles + m_arrivals.size() - m_arrivalHoles;
    }
    Node* getParent() const { return m_parent; }
    // Is this node `other` or one of its descendants?
    bool isDescendantOf(const Node* other) const;
    // Takes a fresh process-wide value whenever a child is added or moved in the child order
    // (not when one is removed), so an index kept over the children can tell it is stale.
    uint64_t getChildOrderStamp() const { return m_childOrderStamp; }
    // An object the game attaches to the node (an index over its children, say); the node
    // keeps it alive until it is replaced or the node dies.
    void setUserObject(RefPtr<Ref> object) { m_userObject = std::move(object); }
    Ref* getUserObject() const { return m_userObject.get(); }

    void setTag(int tag) {
        m_tag = tag;
        noteChange();
    }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // Changing the z-order moves the node after its siblings of the new z; others keep order.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void reorderChild(Node* child, int z);

    // A flag the node raises whenever its tag, transform or content size changes, for an index
    // that caches what it derived from them (null: none). Only the watcher lowers it.
    void setChangeWatch(bool* flag) { m_changeWatch = flag; }
    bool* getChangeWatch() const { return m_changeWatch; }

    // ---- geometry (parent space, y up, degrees clockwise)
    // Inline: every bullet moves every frame.
    void setPosition(Vec2 p) {
        m_position = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Fraction of the content size; the point that sits on the position and that the node
    // rotates and scales about. Node default (0, 0), Sprite default (0.5, 0.5).
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner (layers and scenes).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }

    void setRotation(float degrees) {
        m_rotation = degrees;
        markTransformDirty();
    }
    float getRotation() const { return m_rotation; }
    // A move or turn by the node's change watcher itself, which notes what it wrote: its flag is
    // left as it is.
    void setPositionByWatcher(Vec2 p) {
        m_position = p;
        m_transformDirty = true;
    }
    void setRotationByWatcher(float degrees) {
        m_rotation = degrees;
        m_transformDirty = true;
    }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (a single scale when both are equal).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Takes a new value whenever the content size, anchor or scale changes (not the position or
    // rotation), so what is derived from the untransformed shape can be kept until then.
    uint32_t getShapeStamp() const { return m_shapeStamp; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Colour tint and opacity. With cascading on, this node's colour/opacity multiply into its
    // children's when drawn (off by default).
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B getColor() const { return m_color; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Opacity and colour as drawn, after the cascading of the ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect getBoundingBox() const;
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // ---- actions (ticked by the director after the scheduled updates)
    Action* runAction(Action* action);
    template <class T>
    T* runAction(const RefPtr<T>& action) {
        return static_cast<T*>(runAction(static_cast<Action*>(action.get())));
    }
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- scheduling (in order of scheduling; entries made during a step start on the next)
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    // interval 0 = every step. The callback gets the time since it last fired.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Fires first after `delay`, then every `interval`, 1 + repeat times in all
    // (repeat kRepeatForever: until unscheduled).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timed callback and the update.
    void unscheduleAllCallbacks();

    // Holds this node's schedules and actions (not its children's) until resume().
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // Called every step once scheduleUpdate() was called.
    virtual void update(float dt);

    // ---- life cycle
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }

    // Stops actions, unschedules, for this node and its whole subtree.
    virtual void cleanup();

    // ---- drawing
    // Walks this subtree: children with z < 0, the node itself, then the rest.
    virtual void visit(RenderContext& context, const AffineTransform& parentWorld);
    // Leaf drawing in world (design) coordinates; context carries the displayed colour/opacity.
    virtual void draw(RenderContext& context, const AffineTransform& world);

    // Number of input listeners bound to this node (kept by the event dispatcher).
    int eventListenerCount() const { return m_eventListenerCount; }

protected:
    // `child` has just taken its place among the children (the child-order stamp was
    // `stampBefore` before) and has not entered yet: whatever its entry adds or removes comes
    // after this call.
    virtual void childInserted(Node* /*child*/, uint64_t /*stampBefore*/) {}

private:
    friend class EventDispatcher;
    friend class Scheduler;
    friend class ActionManager;

    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    // Empties the child's entry (a hole in the list or among the arrivals) and lets go of it.
    void vacateChildSlot(Node* child);
    // The slot `child` remembers (in the list, or among the arrivals while it is one), or -1 if
    // it is not there.
    std::ptrdiff_t findChildSlot(const Node* child) const;
    // The list is brought up to date only when it is read: a removed child leaves a hole (a null
    // entry) and an added one whose place is far from the end waits among the arrivals, so a
    // frame with many comings and goings costs one pass over the list from its first hole and
    // one merge from the back, instead of a shift for each.
    void settleChildren() const;
    void closeChildHoles() const;
    void mergeArrivals() const;
    void markTransformDirty() {
        m_transformDirty = true;
        noteChange();
    }
    void markShapeChanged() {
        ++m_shapeStamp;
        markTransformDirty();
    }
    void noteChange() {
        if (m_changeWatch) *m_changeWatch = true;
    }

    // What a moving node's every frame reads and writes comes first, so a bullet's step touches
    // the node's first cache lines only.
    Node* m_parent = nullptr;
    bool* m_changeWatch = nullptr;
    int m_tag = kInvalidTag;
    bool m_running = false;
    bool m_paused = false;
    mutable bool m_transformDirty = true;
    bool m_ignoreAnchorForPosition = false;
    Vec2 m_position;
    float m_rotation = 0;
    uint32_t m_shapeStamp = 0;
    float m_scaleX = 1, m_scaleY = 1;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    mutable AffineTransform m_transform;

    mutable NodeList m_children;
    mutable size_t m_childHoles = 0;
    mutable size_t m_firstChildHole = 0;  // lowest hole's index, while there are holes
    // Children added since the list was last settled, in order of arrival (holes included).
    mutable NodeList m_arrivals;
    mutable size_t m_arrivalHoles = 0;
    // This node's entry in its parent's list, or in the parent's arrivals when m_arriving.
    size_t m_childSlot = 0;
    bool m_arriving = false;
    uint64_t m_childOrderStamp = 0;
    RefPtr<Ref> m_userObject;
    SchedulerEntry* m_firstSchedule = nullptr;  // the scheduler's list of this node's entries
    ActionElement* m_actionElement = nullptr;   // the action manager's entry for this node
    std::string m_name;
    int m_localZOrder = 0;

    bool m_visible = true;
    Color3B m_color = Color3B::white();
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    int m_eventListenerCount = 0;
};

} // namespace engine
