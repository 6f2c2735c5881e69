#include "platform/controls/ButtonTap.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace platform {

void ButtonTap::at(engine::EventDispatcher& dispatcher, engine::Vec2 point) {
    dispatcher.dispatchTouchBegan(kTouchId, point);
    dispatcher.dispatchTouchEnded(kTouchId, point);
}

bool ButtonTap::shown(const engine::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Vec2 ButtonTap::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool ButtonTap::on(engine::EventDispatcher& dispatcher, const engine::Node* node) {
    if (!shown(node)) return false;
    at(dispatcher, centreOf(node));
    return true;
}

} // namespace platform
