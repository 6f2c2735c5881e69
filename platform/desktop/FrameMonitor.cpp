#include "platform/desktop/FrameMonitor.h"

#include <cstdio>

#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"
#include "platform/desktop/SdlRenderBackend.h"

namespace platform {

namespace {
constexpr float kPanelHeight = 58;
constexpr float kMargin = 8;
constexpr float kFontSize = 18;
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
// Just below the battle's HUD bar (128 points high), so the figures never hide the points or lives.
constexpr float kPanelTop = kDesignHeight - 128;
constexpr engine::Color4B kPanelColour{0, 0, 0, 170};
} // namespace

FrameMonitor::FrameMonitor(bool print) : m_print(print) {
    const double now = FrameStats::now();
    m_nextPrint = now + kPrintInterval;
    m_frameStart = m_drawStart = now;
}

FrameMonitor::~FrameMonitor() = default;

void FrameMonitor::beginSteps() { m_frameStart = FrameStats::now(); }

void FrameMonitor::beginDrawing() { m_drawStart = FrameStats::now(); }

void FrameMonitor::endFrame(bool drawn) {
    const double now = FrameStats::now();
    m_stats.addFrame(now, m_drawStart - m_frameStart, now - m_drawStart, FrameStats::processCpuSeconds(), drawn);
    if (!m_print || now < m_nextPrint) return;
    m_nextPrint = now + kPrintInterval;
    std::printf("tessaro stats: %s\n", FrameStats::describe(m_stats.summary()).c_str());
    std::fflush(stdout);
}

void FrameMonitor::buildOverlay() {
    m_overlay = engine::Node::create();
    auto panel = engine::LayerColor::create(kPanelColour, kDesignWidth, kPanelHeight);
    panel->setPosition(0, kPanelTop - kPanelHeight);
    m_overlay->addChild(panel);
    auto line = [this](float y) {
        auto label = engine::LabelTTF::create("", "Arial", kFontSize);
        label->setAnchorPoint({0.0f, 1.0f});
        label->setPosition(kMargin, y);
        m_overlay->addChild(label);
        return label.get();
    };
    m_rate = line(kPanelTop - kMargin);
    m_times = line(kPanelTop - kMargin - kPanelHeight / 2);
}

bool FrameMonitor::overlayDue() const {
    return m_overlayChanged || (m_overlayShown && FrameStats::now() >= m_nextLabel);
}

void FrameMonitor::drawOverlay(SdlRenderBackend& backend) {
    m_overlayChanged = false;
    if (!m_overlayShown) return;
    if (!m_overlay) buildOverlay();
    if (const double now = FrameStats::now(); now >= m_nextLabel) {
        m_nextLabel = now + kLabelInterval;
        const FrameStats::Summary s = m_stats.summary();
        char text[128];
        std::snprintf(text, sizeof text, "%.1f frames/s   CPU %.0f %% of a core", s.framesPerSecond, s.cpuShare * 100.0);
        m_rate->setString(text);
        std::snprintf(text, sizeof text, "step %.2f / %.2f ms   draw %.2f / %.2f ms", s.stepMedianMs, s.stepP99Ms,
                      s.renderMedianMs, s.renderP99Ms);
        m_times->setString(text);
    }
    backend.setClearsFirst(false);
    m_renderer.render(m_overlay.get(), backend);
    backend.setClearsFirst(true);
}

} // namespace platform
