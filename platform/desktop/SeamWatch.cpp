/*
 * Finds thin dark lines across drawn frames and reports them on standard output. check() reads the
 * renderer's pixels back into m_pixels and passes them to darkRows(), which needs only a pixel
 * buffer, no renderer. The counters it updates are printed by the destructor.
 */
#include "platform/desktop/SeamWatch.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace platform {

namespace {

int brightness(std::span<const uint8_t> rgba, int width, int x, int y) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (rgba[at] + rgba[at + 1] + rgba[at + 2]) / 3;
}

} // namespace

SeamWatch::~SeamWatch() {
    std::printf("seams: %ld frames checked, %ld with a dark line\n", m_frames, m_seams);
    std::fflush(stdout);
}

std::vector<int> SeamWatch::darkRows(std::span<const uint8_t> rgba, int width, int height) {
    std::vector<int> rows;
    if (width <= 0 || height < 3 || rgba.size() < size_t(width) * size_t(height) * 4) return rows;
    // Of 480 columns, 432 must be dark.
    const int needed = int(width * kAcrossShare);
    for (int y = 1; y + 1 < height; ++y) {
        int dark = 0;
        for (int x = 0; x < width; ++x) {
            const int here = brightness(rgba, width, x, y);
            // A pixel of brightness 100 counts only if the ones above and below both reach 126; an
            // evenly dark band two rows thick is therefore not reported.
            if (here + kDarker < brightness(rgba, width, x, y - 1) && here + kDarker < brightness(rgba, width, x, y + 1))
                ++dark;
        }
        if (dark >= needed) rows.push_back(y);
    }
    return rows;
}

void SeamWatch::check(SDL_Renderer* renderer) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    m_pixels.resize(size_t(viewport.w) * size_t(viewport.h) * 4);
    if (m_pixels.empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_pixels.data(), viewport.w * 4) != 0)
        return;
    // Counted after the read succeeds, so a failed one enters neither total.
    if (++m_frames % kReportEvery == 0) {
        std::printf("seam watch: %ld frames\n", m_frames);
        std::fflush(stdout);
    }
    const std::vector<int> rows = darkRows(m_pixels, viewport.w, viewport.h);
    if (rows.empty()) return;
    ++m_seams;
    for (int row : rows) std::printf("seam: frame %ld, row %d of %dx%d\n", m_frames, row, viewport.w, viewport.h);
}

} // namespace platform
