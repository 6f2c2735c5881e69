#pragma once
#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Reading the generated pack back: frame lists, PNG headers and pixels.
namespace packreader {

std::string assetPath(const std::string& name); // inside TESSARO_ASSETS_DIR

struct Frame {
    int x = 0, y = 0, w = 0, h = 0; // w, h: the upright size
    bool rotated = false;
    std::string offset;
    int sourceW = 0, sourceH = 0;
    int colorX = -1, colorY = -1, colorW = 0, colorH = 0; // sourceColorRect
};

struct FrameList {
    bool ok = false;
    int format = 0;
    std::string texture;
    int width = 0, height = 0;
    std::map<std::string, Frame> frames;
};

FrameList readFrameList(const std::string& path);

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const std::string& path);

// A decoded picture, pixels as cairo's premultiplied ARGB32.
class Picture {
public:
    explicit Picture(const std::string& pngPath);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return m_ok; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    uint32_t at(int x, int y) const;
    // The frame's pixels turned upright (row-major, f.w x f.h).
    std::vector<uint32_t> frame(const Frame& f) const;

private:
    cairo_surface_t* m_surface = nullptr;
    bool m_ok = false;
    int m_w = 0, m_h = 0;
};

inline int alphaOf(uint32_t argb) { return static_cast<int>(argb >> 24); }
inline int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

} // namespace packreader
