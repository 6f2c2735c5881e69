#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/RendererBackend.h"

namespace platform {

// Hands a frame's draw list on to the window's backend only when it differs from the last one
// handed on, or when a redraw is forced (the window was exposed, a screenshot, the overlay): a
// menu that stands still is not drawn again sixty times a second, and the window keeps showing
// the picture it has.
class UnchangedFrameFilter : public engine::RendererBackend {
public:
    explicit UnchangedFrameFilter(engine::RendererBackend& target) : m_target(target) {}

    // The next frame goes through whatever it holds.
    void force() { m_force = true; }
    void submit(const engine::DrawList& list) override;
    // Did the last frame go through?
    bool passed() const { return m_passed; }

    static bool sameFrame(const engine::DrawList& a, const engine::DrawList& b);

private:
    engine::RendererBackend& m_target;
    engine::DrawList m_last;
    bool m_haveLast = false;
    bool m_force = false;
    bool m_passed = false;
};

} // namespace platform
