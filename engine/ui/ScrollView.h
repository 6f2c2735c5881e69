#pragma once
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

// A viewport of `viewSize` onto a container node that holds the content. The content offset is
// the container's position: (0, 0) shows the container's bottom-left corner in the view's
// bottom-left corner; dragging the content left makes the offset x negative. Children of the
// container are clipped to the view.
//
// setContentSize sizes the container (and the view node with it); the viewport is getViewSize().
// Its own touch handling (drag to scroll in the allowed directions; a touch must begin inside the
// view, and moves shorter than kDragThreshold do not scroll) can be switched off with
// setTouchEnabled(false) when the owner drives the offset. Without bounce the offset stays
// within the content; with bounce a drag may pull past the ends and springs back on release.
// The delegate is not owned and must outlive the view or be cleared.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static constexpr float kAnimationDuration = 0.15f;
    static constexpr float kDragThreshold = 8.0f;

    // Null container: an empty node of the view's size.
    static RefPtr<ScrollView> create(Size viewSize, const RefPtr<Node>& container = nullptr);

    ScrollView() = default;
    bool initWithViewSize(Size viewSize, const RefPtr<Node>& container);

    void setViewSize(Size size) { m_viewSize = size; }
    Size getViewSize() const { return m_viewSize; }
    void setContainer(const RefPtr<Node>& container);
    Node* getContainer() const { return m_container.get(); }
    void setContentSize(Size size) override;

    virtual void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // Moves the content; animated: over kAnimationDuration, one step at a time. Either way a
    // running animated scroll is stopped first. Without bounce the offset is kept in range.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    void stopScrollAnimation();
    // False also once the owner unscheduled the view's callbacks.
    bool isScrollAnimating() const;

    // The range of offsets that keeps the content covering the view (max is (0, 0)).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    Vec2 clampOffset(Vec2 offset) const;

    bool isDragging() const { return m_dragging; }
    // Did the current (or last) touch move far enough to scroll?
    bool isTouchMoved() const { return m_touchMoved; }
    // Is the world point inside the viewport?
    bool containsWorldPoint(Vec2 worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    void visit(RenderContext& context, const AffineTransform& parentWorld) override;

protected:
    // Called after every change of the offset; tells the delegate.
    virtual void onScrolled();

private:
    void moveContainer(Vec2 offset);
    void animationStep(float dt);
    Vec2 restrictToDirection(Vec2 delta) const;
    void endDrag();

    RefPtr<Node> m_container;
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;

    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = 0;
    Vec2 m_touchStart;   // in the view's space
    Vec2 m_offsetAtTouch;

    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animElapsed = 0, m_animDuration = 0;
};

} // namespace engine
