#pragma once
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "platform/desktop/FrameStats.h"

namespace engine {
class LabelTTF;
}

namespace platform {

class SdlRenderBackend;

// The window's frame figures (FrameStats): it times the steps and the drawing of every frame,
// prints a line every 5 s when asked to (--stats), and draws the figures over the game while
// its overlay is on (F3). The overlay is a small node tree of its own, never part of the game's
// scene, so showing it changes nothing the game computes.
class FrameMonitor {
public:
    static constexpr double kPrintInterval = 5.0;
    static constexpr double kLabelInterval = 0.5;

    explicit FrameMonitor(bool print);
    ~FrameMonitor();

    // The frame's logic steps start, then its drawing, then it has ended (`drawn`: a new
    // picture was presented).
    void beginSteps();
    void beginDrawing();
    void endFrame(bool drawn);

    void toggleOverlay() {
        m_overlayShown = !m_overlayShown;
        m_overlayChanged = true;
    }
    bool overlayShown() const { return m_overlayShown; }
    // Must the window be drawn again for the overlay (new figures, or shown or hidden)?
    bool overlayDue() const;
    // While shown: the figures over what `backend` has drawn of this frame.
    void drawOverlay(SdlRenderBackend& backend);

    const FrameStats& stats() const { return m_stats; }

private:
    void buildOverlay();

    FrameStats m_stats;
    bool m_print;
    double m_nextPrint = 0;
    double m_frameStart = 0;
    double m_drawStart = 0;
    bool m_overlayShown = false;
    bool m_overlayChanged = false;
    double m_nextLabel = 0;
    engine::RefPtr<engine::Node> m_overlay;
    engine::LabelTTF* m_rate = nullptr;
    engine::LabelTTF* m_times = nullptr;
    engine::Renderer m_renderer;
};

} // namespace platform
