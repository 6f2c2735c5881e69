#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of the input listeners. A listener is bound either to a node (asked in the node's draw
// order, only while the node runs; removed when the node is destroyed) or to a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };

    Type getType() const { return m_type; }
    // The node it belongs to, or null for a fixed-priority listener.
    Node* getNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Type m_type;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_order = 0;
    bool m_registered = false;
    bool m_enabled = true;
};

} // namespace engine
