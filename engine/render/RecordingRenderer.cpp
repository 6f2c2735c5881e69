/*
 * Each submit replaces the kept list wholesale and counts one more frame.
 */
#include "engine/render/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::submit(const DrawList& list) {
    m_last = list;
    ++m_frames;
}

} // namespace engine
