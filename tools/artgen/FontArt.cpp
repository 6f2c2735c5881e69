#include <algorithm>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

constexpr const char* kGlyphs = "/0123456789";
constexpr int kGlyphCount = 11;
constexpr const char* kFamily = "DejaVu Sans Condensed";

// The largest size at which every glyph fits a cell with room for its outline.
double fitSize(cairo_t* cr, double cellW, double cellH, double stroke) {
    double size = cellH * 1.4;
    for (; size > 4; size *= 0.96) {
        cairo_set_font_size(cr, size);
        bool fits = true;
        for (int i = 0; i < kGlyphCount && fits; ++i) {
            char g[2] = {kGlyphs[i], 0};
            cairo_text_extents_t e;
            cairo_text_extents(cr, g, &e);
            fits = e.width + stroke <= cellW - 1 && e.height + stroke <= cellH - 1;
        }
        if (fits) break;
    }
    return size;
}

} // namespace

// One row of cells w/11 wide and h high holding "/0123456789", each glyph centred in its
// cell and clipped to it, so a label picks a digit by its cell alone.
void drawDigits(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cellW = c.w / kGlyphCount, cellH = c.h;
    const double stroke = c.variant == 1 ? 2.0 : 1.6;
    const Rgb top = c.variant == 1 ? hex(0xfff6c0) : hex(0xffffff);
    const Rgb bottom = c.variant == 1 ? hex(0xffb020) : hex(0xffe070);
    cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, fitSize(cr, cellW, cellH, stroke));
    // One baseline for every glyph, centring the digits' common height in the cell.
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    const double baseline = (cellH - zero.height) / 2 - zero.y_bearing;
    for (int i = 0; i < kGlyphCount; ++i) {
        char g[2] = {kGlyphs[i], 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, g, &e);
        const double x0 = i * cellW;
        cairo_save(cr);
        cairo_rectangle(cr, x0, 0, cellW, cellH);
        cairo_clip(cr);
        cairo_move_to(cr, x0 + (cellW - e.width) / 2 - e.x_bearing, baseline);
        cairo_text_path(cr, g);
        setColour(cr, hex(0x10141c));
        cairo_set_line_width(cr, stroke);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        fillLinear(cr, 0, 1, top, 0, cellH - 1, bottom, 1.0);
        cairo_restore(cr);
    }
}

} // namespace artgen
