#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Renderer;

namespace platform {

// --check-seams: reads back every frame the window draws and looks for the mark of a seam, a
// pixel row darker than the rows above and below it across nearly the whole picture (sprites,
// bands and borders never span it). Prints each one and, at the end, how many frames it saw.
class SeamWatch {
public:
    ~SeamWatch();

    // Rows (from the top) of an RGBA picture that are such a line.
    static std::vector<int> darkRows(std::span<const uint8_t> rgba, int width, int height);

    // Checks the frame drawn in the renderer's viewport, before it is presented.
    void check(SDL_Renderer* renderer);

private:
    static constexpr int kDarker = 25;               // brightness steps below both neighbours
    static constexpr double kAcrossShare = 0.9;      // of the picture's columns
    static constexpr long kReportEvery = 100;        // frames, so a driving script can wait for them
    std::vector<uint8_t> m_pixels;
    long m_frames = 0;
    long m_seams = 0;
};

} // namespace platform
