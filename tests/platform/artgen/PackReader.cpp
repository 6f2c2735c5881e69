/*
 * Reads the pack's files back for the tests: pugixml parses frame lists, cairo decodes pixels, and
 * picture sizes come straight from the PNG header. Failure shows in the result, as ok left false
 * or a size of {0, 0}, and nothing here throws on its own account. A Frame taken from
 * readFrameList is meant for Picture::frame, which copies its pixels out through at().
 */
#include "PackReader.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>

namespace packreader {

namespace {

// A plist dictionary lists keys and values as alternating siblings, so the value is the element
// after the matching key. A missing key gives an empty node, which reads as "" or 0, so lookups
// can be chained unchecked.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.child_value()) == key) return k.next_sibling();
    return {};
}

} // namespace

std::string assetPath(const std::string& name) { return std::string(TESSARO_ASSETS_DIR) + "/" + name; }

FrameList readFrameList(const std::string& path) {
    FrameList list;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return list;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node meta = valueOf(root, "metadata");
    list.format = valueOf(meta, "format").text().as_int();
    list.texture = valueOf(meta, "textureFileName").child_value();
    // When the text does not match, sscanf leaves the fields at their defaults.
    std::sscanf(valueOf(meta, "size").child_value(), "{%d,%d}", &list.width, &list.height);
    pugi::xml_node frames = valueOf(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling("dict");
        Frame f;
        std::sscanf(valueOf(d, "frame").child_value(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
        // A plist boolean is an element such as <true/>, so its value is the element's name and
        // not its text.
        f.rotated = std::string(valueOf(d, "rotated").name()) == "true";
        f.offset = valueOf(d, "offset").child_value();
        std::sscanf(valueOf(d, "sourceSize").child_value(), "{%d,%d}", &f.sourceW, &f.sourceH);
        std::sscanf(valueOf(d, "sourceColorRect").child_value(), "{{%d,%d},{%d,%d}}", &f.colorX, &f.colorY, &f.colorW,
                    &f.colorH);
        list.frames[k.child_value()] = f;
    }
    // This says that the XML parsed; absent keys have simply left defaults behind.
    list.ok = true;
    return list;
}

std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return {0, 0};
    // PNG stores numbers high byte first: 00 00 01 00 is 256. Width starts at byte 16 and height
    // at byte 20, after the signature and the first chunk's length and type.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

Picture::Picture(const std::string& pngPath) {
    m_surface = cairo_image_surface_create_from_png(pngPath.c_str());
    // On failure cairo returns an error surface, not null, so the status is what tells. Other
    // pixel formats are refused because at() reads 32-bit pixels with alpha.
    m_ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_ARGB32;
    if (m_ok) {
        m_w = cairo_image_surface_get_width(m_surface);
        m_h = cairo_image_surface_get_height(m_surface);
    }
}

Picture::~Picture() { cairo_surface_destroy(m_surface); }

uint32_t Picture::at(int x, int y) const {
    // Coordinates are not checked, so callers must stay within width() and height(). The stride is
    // in bytes and is applied before the cast to pixels.
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
}

std::vector<uint32_t> Picture::frame(const Frame& f) const {
    // With x=10, y=20, w=3, h=2 and rotated set, upright (0, 0) is read from (11, 20) and upright
    // (2, 1) from (10, 22).
    std::vector<uint32_t> out(static_cast<size_t>(f.w) * f.h);
    for (int v = 0; v < f.h; ++v)
        for (int u = 0; u < f.w; ++u) {
            // A rotated frame is stored turned 90 degrees clockwise: upright (u, v) sits at
            // sheet (x + h - 1 - v, y + u).
            int sx = f.rotated ? f.x + f.h - 1 - v : f.x + u;
            int sy = f.rotated ? f.y + u : f.y + v;
            out[static_cast<size_t>(v) * f.w + u] = at(sx, sy);
        }
    return out;
}

} // namespace packreader
