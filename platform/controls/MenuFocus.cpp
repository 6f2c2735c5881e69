#include "platform/controls/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/controls/ButtonTap.h"

namespace platform {

namespace {

constexpr engine::Color4F kRingColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kRingGap = 3.0f;     // between the button and the ring
constexpr int kRingStrokes = 3;      // one-point outlines side by side
constexpr float kAcrossWeight = 2.0f;  // sideways distance counts double when going one way

bool blocksBelow(const engine::Node* node, const engine::Node* root) {
    const auto* layer = dynamic_cast<const engine::Layer*>(node);
    return layer && node != root && !dynamic_cast<const engine::Menu*>(node) && layer->isTouchEnabled() &&
           layer->isSwallowsTouches();
}

bool pressable(const engine::Node* node) {
    const auto* item = dynamic_cast<const engine::MenuItem*>(node);
    const auto* menu = item ? dynamic_cast<const engine::Menu*>(item->getParent()) : nullptr;
    return menu && menu->isEnabled() && item->isEnabled();
}

// In draw order: children below zero, the node, the rest.
void collect(engine::Node* node, engine::Node* root, std::vector<engine::MenuItem*>& out) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    auto it = children.begin();
    for (; it != children.end() && (*it)->getLocalZOrder() < 0; ++it) collect(it->get(), root, out);
    if (blocksBelow(node, root)) out.clear();
    if (pressable(node)) {
        out.push_back(static_cast<engine::MenuItem*>(node));
        return;
    }
    for (; it != children.end(); ++it) collect(it->get(), root, out);
}

engine::Vec2 centre(const engine::MenuItem* item) { return ButtonTap::centreOf(item); }

} // namespace

MenuFocus::MenuFocus() = default;

MenuFocus::~MenuFocus() {
    if (m_ring) m_ring->removeFromParent();
}

std::vector<engine::MenuItem*> MenuFocus::candidates(engine::Node* root) {
    std::vector<engine::MenuItem*> items;
    if (!root || !root->isRunning()) return items;
    collect(root, root, items);
    std::stable_sort(items.begin(), items.end(), [](const engine::MenuItem* a, const engine::MenuItem* b) {
        const engine::Vec2 pa = centre(a), pb = centre(b);
        if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return items;
}

engine::Scene* MenuFocus::screen() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // Nothing takes input during a fade.
    if (dynamic_cast<engine::TransitionFade*>(scene)) return nullptr;
    return scene;
}

std::vector<engine::MenuItem*> MenuFocus::choices() const {
    std::vector<engine::MenuItem*> items = candidates(screen());
    std::erase_if(items, [this](const engine::MenuItem* item) { return !m_front.owns(item); });
    return items;
}

engine::MenuItem* MenuFocus::firstOf(const std::vector<engine::MenuItem*>& items) const {
    if (items.empty()) return nullptr;
    const auto first = std::find(items.begin(), items.end(), m_front.first);
    return first != items.end() ? *first : items.front();
}

void MenuFocus::follow(const FrontDialog& front, bool arrived, bool show) {
    m_front = front;
    if (!arrived) return;
    if (front.kind == FrontDialog::Kind::Flight) {
        m_bShown = false;  // flying: the ring would only hide the battle
        return;
    }
    if (front.unfocused) m_focused = nullptr;
    if (!front.first) return;
    const std::vector<engine::MenuItem*> items = choices();
    if (std::find(items.begin(), items.end(), front.first) == items.end()) return;
    m_focused = front.first;
    m_bShown = m_bShown || show;
}

engine::MenuItem* MenuFocus::nearest(const std::vector<engine::MenuItem*>& items, engine::Vec2 direction) const {
    const engine::Vec2 from = centre(m_focused.get());
    // Up and down leave the row; a button a few points lower in the same row is beside.
    const float least = direction.y != 0.0f ? kRowTolerance : 0.5f;
    engine::MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::MenuItem* item : items) {
        const engine::Vec2 d = centre(item) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (item == m_focused.get() || along <= least) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    return best;
}

void MenuFocus::move(Move where) {
    const std::vector<engine::MenuItem*> items = choices();
    m_bShown = true;
    if (items.empty()) {
        m_focused = nullptr;
        return;
    }
    const auto at = std::find(items.begin(), items.end(), m_focused.get());
    if (at == items.end()) {
        m_focused = firstOf(items);
        return;
    }
    const size_t i = size_t(at - items.begin());
    engine::MenuItem* next = nullptr;
    switch (where) {
    case Move::Next: next = items[(i + 1) % items.size()]; break;
    case Move::Previous: next = items[(i + items.size() - 1) % items.size()]; break;
    case Move::Up: next = nearest(items, {0, 1}); break;
    case Move::Down: next = nearest(items, {0, -1}); break;
    case Move::Left: next = nearest(items, {-1, 0}); break;
    case Move::Right: next = nearest(items, {1, 0}); break;
    }
    if (next) m_focused = next;
}

bool MenuFocus::focus(engine::MenuItem* item) {
    const std::vector<engine::MenuItem*> items = choices();
    if (std::find(items.begin(), items.end(), item) == items.end()) return false;
    m_focused = item;
    m_bShown = true;
    return true;
}

bool MenuFocus::press(engine::EventDispatcher& dispatcher) {
    const std::vector<engine::MenuItem*> items = choices();
    if (!m_focused || std::find(items.begin(), items.end(), m_focused.get()) == items.end()) return false;
    m_bShown = true;
    // The item may go with its screen: hold it for the tap.
    engine::RefPtr<engine::MenuItem> item = m_focused;
    // A menu that takes no touch leaves the finger's touches to what is below: no tap reaches it.
    if (!static_cast<const engine::Menu*>(item->getParent())->isTouchEnabled())
        item->activate();
    else
        ButtonTap::at(dispatcher, centre(item.get()));
    return true;
}

void MenuFocus::update() {
    // Nothing to show: no walk over the scene (a battle has thousands of nodes).
    if (!m_bShown) {
        if (m_ring) m_ring->clear();
        return;
    }
    engine::Scene* scene = screen();
    const std::vector<engine::MenuItem*> items = choices();
    if (m_focused && std::find(items.begin(), items.end(), m_focused.get()) == items.end())
        m_focused = m_front.unfocused ? nullptr : firstOf(items);
    drawRing(scene);
}

void MenuFocus::drawRing(engine::Scene* scene) {
    if (!m_ring) m_ring = engine::DrawNode::create();
    m_ring->clear();
    if (m_ring->getParent() != scene) {
        m_ring->removeFromParent();
        if (scene) scene->addChild(m_ring, kRingZOrder);
    }
    if (!m_focused || !scene) return;
    const engine::Size size = m_focused->getContentSize();
    const engine::Vec2 a = m_focused->convertToWorldSpace({0, 0});
    const engine::Vec2 b = m_focused->convertToWorldSpace({size.width, size.height});
    const engine::Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
    const engine::Vec2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
    const engine::Size frame = engine::Director::shared().getWinSize();
    for (int n = 0; n < kRingStrokes; ++n) {
        const engine::Rect r = ringStroke(low, high, n, frame);
        m_ring->drawRect(r.origin, {r.getMaxX(), r.getMaxY()}, kRingColor);
    }
}

engine::Rect MenuFocus::ringStroke(engine::Vec2 low, engine::Vec2 high, int n, engine::Size frame) {
    const float gap = kRingGap + float(n);
    // A one-point line is drawn centred on its rectangle: half a point in from the edge.
    const float inset = 0.5f + float(kRingStrokes - 1 - n);
    const float x0 = std::max(low.x - gap, inset), y0 = std::max(low.y - gap, inset);
    const float x1 = std::min(high.x + gap, frame.width - inset), y1 = std::min(high.y + gap, frame.height - inset);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

} // namespace platform
