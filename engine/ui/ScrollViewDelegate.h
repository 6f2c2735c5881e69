#pragma once

namespace engine {

class ScrollView;

// Told whenever a scroll view's content offset changes (by a drag, a set or each step of an
// animated scroll).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

} // namespace engine
