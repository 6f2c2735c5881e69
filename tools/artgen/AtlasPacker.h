#pragma once
#include <cstddef>
#include <vector>

namespace artgen {

// Skyline packer: places rectangles bottom-left-first in rows of a fixed width, growing the
// sheet downward. Every rectangle keeps `padding` pixels free to its right and below.
class AtlasPacker {
public:
    struct Slot {
        int x = 0, y = 0;
        bool ok = false; // false when the rectangle is wider than the sheet
    };

    explicit AtlasPacker(int width, int padding = 2);

    Slot place(int w, int h);
    int width() const { return m_width; }
    int height() const { return m_height; } // rows used so far, padding included

private:
    struct Segment {
        int x, y, w;
    };
    // Lowest y at which a rectangle of width w fits starting at segment i, or -1.
    int fitAt(std::size_t i, int w) const;
    void raise(int x, int y, int w);

    int m_width;
    int m_padding;
    int m_height = 0;
    std::vector<Segment> m_skyline;
};

} // namespace artgen
