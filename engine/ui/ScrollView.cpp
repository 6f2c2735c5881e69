/*
 * Slides a container node behind a fixed viewport. Drags, direct sets and animation steps all end
 * in moveContainer, which sets the container's position and then calls the virtual onScrolled, so
 * a subclass and the delegate see the new offset already in place. A touch stores its starting
 * point and the offset at that moment, later moves are computed from those two, and the release
 * may start an animated return into range. The container's position is the only record of the
 * offset.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {
const char* const kAnimationKey = "ScrollView.animation";
} // namespace

RefPtr<ScrollView> ScrollView::create(Size viewSize, const RefPtr<Node>& container) {
    auto view = makeRef<ScrollView>();
    view->initWithViewSize(viewSize, container);
    return view;
}

bool ScrollView::initWithViewSize(Size viewSize, const RefPtr<Node>& container) {
    init();
    m_viewSize = viewSize;
    RefPtr<Node> content = container;
    if (!content) {
        content = Node::create();
        content->setContentSize(viewSize);
    }
    setContainer(content);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(const RefPtr<Node>& container) {
    // Null is ignored, so a view keeps the container it has. The same container must return early
    // too, or it would be removed with cleanup just below.
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container.get(), true);
    m_container = container;
    if (m_container->getParent()) m_container->removeFromParentAndCleanup(false);
    // The offset is the container's bottom-left corner, whatever kind of node it is.
    m_container->setAnchorPoint({0, 0});
    // Resets the offset without going through moveContainer, so the delegate hears nothing of it.
    m_container->setPosition(0, 0);
    addChild(m_container.get());
    // The node's own size follows the content, not the viewport. The base version is named because
    // the override would write the size back to the container.
    Node::setContentSize(m_container->getContentSize());
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    if (m_container) m_container->setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2{}; }

// A view 100 high over content 300 high gives -200; at container scale 2 it gives -500. Content
// only 60 high gives +40, so the minimum can lie above the maximum.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return {};
    const Size content = m_container->getContentSize();
    return {m_viewSize.width - content.width * m_container->getScaleX(),
            m_viewSize.height - content.height * m_container->getScaleY()};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    // std::clamp requires lo <= hi, hence the tests for small content. With a 100 x 100 view and
    // 300 x 60 content, x is held to -200..0 and y is fixed at 40, which puts the content's top at
    // 100, the view's top.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view rests at its left and top edges.
    const float x = lo.x > hi.x ? hi.x : std::clamp(offset.x, lo.x, hi.x);
    const float y = lo.y > hi.y ? lo.y : std::clamp(offset.y, lo.y, hi.y);
    return {x, y};
}

void ScrollView::moveContainer(Vec2 offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) setContentOffsetInDuration(offset, kAnimationDuration);
    else setContentOffsetInDuration(offset, 0);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopScrollAnimation();
    if (!m_bounceable) offset = clampOffset(offset);
    // Written as a negation so that a NaN duration also moves at once, like zero and negative
    // ones.
    if (!(duration > 0)) {
        moveContainer(offset);
        return;
    }
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animElapsed = 0;
    m_animDuration = duration;
    schedule([this](float dt) { animationStep(dt); }, kAnimationKey);
}

// Moves linearly: 0.05 s into a 0.15 s scroll from 0 to -90, t is 1/3 and the offset -30.
void ScrollView::animationStep(float dt) {
    if (!m_animating) return;
    m_animElapsed += dt;
    const float t = std::min(1.0f, m_animElapsed / m_animDuration);
    // The last step lands exactly on the target.
    const Vec2 offset = t >= 1 ? m_animTo : m_animFrom + (m_animTo - m_animFrom) * t;
    // Stops before the move is reported, so that a new animated scroll started from onScrolled is
    // not cancelled here.
    if (t >= 1) stopScrollAnimation();
    moveContainer(offset);
}

// Leaves the content wherever the last step put it.
void ScrollView::stopScrollAnimation() {
    if (!m_animating) return;
    m_animating = false;
    unschedule(kAnimationKey);
}

bool ScrollView::isScrollAnimating() const { return m_animating && isScheduled(kAnimationKey); }

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    // Tests against the viewport, since the node's content size is that of the container.
    return Rect{0, 0, m_viewSize.width, m_viewSize.height}.containsPoint(local);
}

Vec2 ScrollView::restrictToDirection(Vec2 delta) const {
    switch (m_direction) {
    case Direction::None: return {};
    case Direction::Horizontal: return {delta.x, 0};
    case Direction::Vertical: return {0, delta.y};
    case Direction::Both: break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is dragging.
    if (m_dragging || !isVisible() || !m_container || !containsWorldPoint(touch->getLocation())) return false;
    stopScrollAnimation();
    m_dragging = true;
    m_touchMoved = false;
    m_touchId = touch->getID();
    m_touchStart = convertToNodeSpace(touch->getLocation());
    m_offsetAtTouch = getContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!m_dragging || touch->getID() != m_touchId) return;
    // Measured from the start of the touch, not from the last event, so rounding does not add up.
    // A finger 40 up from its start takes an offset of -200 to -160.
    const Vec2 moved = convertToNodeSpace(touch->getLocation()) - m_touchStart;
    // The threshold counts movement in any direction, even a barred one, and applies just until it
    // is first crossed; from then on the full distance is used.
    if (!m_touchMoved && moved.length() < kDragThreshold) return;
    m_touchMoved = true;
    Vec2 offset = m_offsetAtTouch + restrictToDirection(moved);
    if (!m_bounceable) offset = clampOffset(offset);
    if (offset != getContentOffset()) moveContainer(offset);
}

void ScrollView::endDrag() {
    if (!m_dragging) return;
    m_dragging = false;
    // Spring back from past the ends.
    const Vec2 rest = clampOffset(getContentOffset());
    // Starts the animated return only when there is a distance to cover.
    if (m_bounceable && rest != getContentOffset()) setContentOffset(rest, true);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) endDrag();
}

void ScrollView::onExit() {
    // Drops the drag without a spring back; a later end of that touch then does nothing in
    // endDrag.
    m_dragging = false;
    Layer::onExit();
}

void ScrollView::visit(RenderContext& context, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Node::visit(context, parentWorld);
        return;
    }
    const AffineTransform world = parentWorld * nodeToParentTransform();
    // The push and pop must enclose the whole visit, or the clip would miss the content or leak to
    // nodes drawn later.
    context.drawList.pushClip(world.applyToRect(Rect{0, 0, m_viewSize.width, m_viewSize.height}));
    Node::visit(context, parentWorld);
    context.drawList.popClip();
}

} // namespace engine
