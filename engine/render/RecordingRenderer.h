#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/RendererBackend.h"

namespace engine {

// Keeps a copy of the last frame it was given (tests, headless runs).
class RecordingRenderer : public RendererBackend {
public:
    void submit(const DrawList& list) override;

    const DrawList& lastFrame() const { return m_last; }
    int frameCount() const { return m_frames; }

private:
    DrawList m_last;
    int m_frames = 0;
};

} // namespace engine
