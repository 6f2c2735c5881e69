#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

// The menus tint this picture to a fifth of its brightness, so nothing in it may read as an
// object there: the hero plane, its glow and its trails stay inside window x 60-420, y 300-630,
// which the hangar stage, the mission wheel and every dialog cover.
constexpr double kHeroX = 240, kHeroY = 360, kHeroScale = 2.6, kTrailsEnd = 500;

void sky(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.07, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.16, 0.36, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 0.74, 0.92, 0.62, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0.84, 0.5, 0.4, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.14, 0.22);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void cloudBank(cairo_t* cr, Rng& rng, double w, double y0, double y1, int puffs, double alpha) {
    for (int i = 0; i < puffs; ++i) {
        const double x = rng.range(-60, w + 60), y = rng.range(y0, y1), r = rng.range(50, 110);
        radialBlob(cr, x, y, r, hex(0xfff2e0), alpha, hex(0xd0d8f0), 0.0);
    }
}

// Vapour trails from the wing tips and the exhaust, fading toward the bottom.
void trails(cairo_t* cr, double x, double top, double bottom) {
    for (double dx : {-78.0, 0.0, 78.0}) {
        const double width = dx == 0 ? 14 : 5;
        cairo_rectangle(cr, x + dx - width / 2, top, width, bottom - top);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, dx == 0 ? 0.55 : 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void heroPlane(const DrawContext& c) {
    cairo_t* cr = c.cr;
    constexpr double kPlaneW = 68, kPlaneH = 76;
    trails(cr, kHeroX, kHeroY + 20, kTrailsEnd);
    radialBlob(cr, kHeroX, kHeroY, 130, hex(0xfff0c0), 0.35, hex(0xffa040), 0.0);
    cairo_save(cr);
    cairo_translate(cr, kHeroX - kPlaneW * kHeroScale / 2, kHeroY - kPlaneH * kHeroScale / 2);
    cairo_scale(cr, kHeroScale, kHeroScale);
    DrawContext plane{cr, kPlaneW, kPlaneH, 3, 7, 1, c.lang, nullptr, c.seed};
    drawPlayerPlane(plane);
    cairo_restore(cr);
}

// Chrome lettering: a cold sky band over a warm horizon, dark outline, light bevel.
TextStyle letteringStyle() {
    TextStyle s;
    s.family = "Liberation Sans";
    s.bold = true;
    s.italic = true;
    s.stroke = hex(0x0a1422);
    s.strokeWidth = 7;
    s.maxSize = 84;
    return s;
}

void chromeWord(cairo_t* cr, const char* word, double cx, double cy, double maxW, double maxH) {
    TextStyle s = letteringStyle();
    drawTextFit(cr, word, cx, cy, maxW, maxH, s); // outline and a flat fill to carry the gradient
    cairo_save(cr);
    cairo_select_font_face(cr, s.family, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    double size = s.maxSize;
    cairo_text_extents_t e;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, word, &e);
        if ((e.width + s.strokeWidth <= maxW && e.height + s.strokeWidth <= maxH) || size <= 4) break;
        size *= 0.94;
    }
    const double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    const double top = cy - e.height / 2, bottom = cy + e.height / 2;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, word);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.62, 0.78, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.2, 0.3, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.62, 1.0, 0.78, 0.42);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.96, 0.82);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, hex(0xffffff), 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void emblem(cairo_t* cr, double cx, double cy) {
    for (double side : {-1.0, 1.0}) {
        for (int f = 0; f < 4; ++f) {
            const double y = cy - 26 + f * 11, len = 170 - f * 26;
            polygon(cr, {cx + side * 70, y, cx + side * (70 + len), y - 16 + f * 4, cx + side * (70 + len * 0.86), y + 7,
                         cx + side * 70, y + 9});
            fillLinear(cr, cx, 0, hex(0xffe9a8), cx + side * 220, 0, hex(0xb07820), 0.95, true);
            outline(cr, hex(0x3a2408), 1.2);
            cairo_new_path(cr);
        }
    }
    starPath(cr, cx, cy - 6, 34, 14, 5);
    fillLinear(cr, cx, cy - 40, hex(0xff7a5a), cx, cy + 30, hex(0x9a1a10), 1.0, true);
    outline(cr, hex(0x3a0a00), 2);
    cairo_new_path(cr);
}

} // namespace

void drawMainBackground(const DrawContext& c) {
    cairo_t* cr = c.cr;
    Rng rng(c.seed);
    sky(cr, c.w, c.h);
    radialBlob(cr, c.w * 0.72, c.h * 0.7, 180, hex(0xfff0c0), 0.85, hex(0xffa040), 0.0);
    cloudBank(cr, rng, c.w, c.h * 0.58, c.h * 0.8, 16, 0.4);
    // The sea under the haze, without a horizon line across the menus.
    cairo_rectangle(cr, 0, c.h * 0.84, c.w, c.h * 0.16);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, c.h * 0.8, 0, c.h);
    cairo_pattern_add_color_stop_rgba(sea, 0, 0.23, 0.34, 0.47, 0.0);
    cairo_pattern_add_color_stop_rgba(sea, 0.3, 0.23, 0.34, 0.47, 1.0);
    cairo_pattern_add_color_stop_rgba(sea, 1, 0.06, 0.1, 0.17, 1.0);
    cairo_set_source(cr, sea);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);
    heroPlane(c);
    cloudBank(cr, rng, c.w, c.h * 0.8, c.h * 0.95, 8, 0.3);
}

void drawLogo(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h * 0.42;
    emblem(cr, cx, cy - 6);
    chromeWord(cr, "TESSARO", cx, cy + 18, c.w * 0.94, 70);
    // Speed stripes under the name and the line under them.
    for (int i = 0; i < 3; ++i) {
        const double y = c.h * 0.76 + i * 5, len = c.w * (0.36 - i * 0.08);
        cairo_rectangle(cr, cx - len / 2, y, len, 2.5);
        setColour(cr, hex(0xffc860), 0.9 - i * 0.25);
        cairo_fill(cr);
    }
    TextStyle sub = captionText(Lang::English, hex(0xbfe6ff), hex(0x0a1422), 3);
    sub.bold = true;
    drawTextFit(cr, "A I R   C O M B A T", cx, c.h * 0.92, c.w * 0.6, 16, sub);
}

} // namespace artgen
