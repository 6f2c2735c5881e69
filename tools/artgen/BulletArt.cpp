#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

// An elongated glowing shot pointing up: core colour inside a coloured glow.
void bolt(cairo_t* cr, double w, double h, Rgb core, Rgb glow) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, w / 2);
    fillLinear(cr, 0, 0, glow, 0, h, shade(glow, 0.5), 0.9);
    roundedRect(cr, w * 0.25, h * 0.1, w * 0.5, h * 0.7, w / 4);
    fillLinear(cr, 0, 0, {1, 1, 1}, 0, h, core, 1.0);
}

void ball(cairo_t* cr, double w, double h, Rgb core, Rgb rim) {
    double r = std::min(w, h) / 2;
    radialBlob(cr, w / 2, h / 2, r, rim, 0.9, shade(rim, 0.5), 0.0);
    radialBlob(cr, w / 2 - r * 0.15, h / 2 - r * 0.15, r * 0.65, {1, 1, 1}, 1.0, core, 1.0);
}

void fireball(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double flicker = 0.85 + 0.15 * std::sin(c.frame * 2.1);
    cairo_move_to(cr, c.w / 2, c.h);
    cairo_curve_to(cr, c.w * (0.1 + 0.05 * (c.frame % 2)), c.h * 0.6, c.w * 0.05, c.h * 0.25, c.w / 2, 0.5);
    cairo_curve_to(cr, c.w * 0.95, c.h * 0.25, c.w * 0.9, c.h * 0.6, c.w / 2, c.h);
    fillLinear(cr, 0, 0, hex(0xffe060), 0, c.h, hex(0xff3000), 0.95);
    radialBlob(cr, c.w / 2, c.h * 0.32, c.w * 0.3 * flicker, {1, 1, 0.9}, 1.0, hex(0xffc040), 0.0);
}

void rocket(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // Flame at the tail flickers with the frame.
    double flame = h * (0.22 + 0.06 * ((c.frame % 2) ? 1 : -1));
    cairo_move_to(cr, w * 0.2, h - flame);
    cairo_line_to(cr, w / 2, h);
    cairo_line_to(cr, w * 0.8, h - flame);
    fillLinear(cr, 0, h - flame, hex(0xffff80), 0, h, hex(0xff4000), 0.95);
    roundedRect(cr, w * 0.28, h * 0.12, w * 0.44, h * 0.62, 2);
    fillLinear(cr, 0, 0, hex(0xe8e8e8), w, 0, hex(0x707070), 1.0, true);
    outline(cr, hex(0x202020), 0.8);
    cairo_new_path(cr);
    polygon(cr, {w * 0.28, h * 0.14, w / 2, 0.5, w * 0.72, h * 0.14});
    setColour(cr, hex(0xd02020));
    cairo_fill(cr);
    polygon(cr, {w * 0.28, h * 0.62, 0.5, h * 0.78, w * 0.28, h * 0.74});
    polygon(cr, {w * 0.72, h * 0.62, w - 0.5, h * 0.78, w * 0.72, h * 0.74});
    setColour(cr, hex(0x505050));
    cairo_fill(cr);
}

void superGun(const DrawContext& c) {
    double pulse = 0.8 + 0.2 * c.frame / std::max(1, c.frames - 1);
    bolt(c.cr, c.w, c.h, hex(0x60d0ff), mix(hex(0x2040ff), hex(0x80e0ff), pulse - 0.8));
    radialBlob(c.cr, c.w / 2, c.h * 0.2, c.w * 0.6 * pulse, {1, 1, 1}, 0.9, hex(0x60d0ff), 0.0);
}

void laser(const DrawContext& c) {
    cairo_t* cr = c.cr;
    double pulse = 0.7 + 0.3 * c.frame / std::max(1, c.frames - 1);
    roundedRect(cr, 0, 0, c.w, c.h, c.w / 2);
    fillLinear(cr, 0, 0, hex(0xff40a0), c.w, 0, hex(0xff40a0), 0.55 * pulse);
    roundedRect(cr, c.w * 0.3, 1, c.w * 0.4, c.h - 2, c.w * 0.2);
    setColour(cr, {1, 0.9, 1}, pulse);
    cairo_fill(cr);
}

void thunderBall(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.42;
    radialBlob(cr, cx, cy, r, hex(0xe0f0ff), 1.0, hex(0x4060ff), 0.15);
    Rng rng(c.seed);
    setColour(cr, hex(0xffffff), 0.95);
    cairo_set_line_width(cr, 1.3);
    for (int arc = 0; arc < 5; ++arc) {
        double a = rng.range(0, 2 * kPi) + c.frame * 0.7;
        cairo_move_to(cr, cx, cy);
        double x = cx, y = cy;
        for (int step = 1; step <= 4; ++step) {
            double rr = r * step / 4 * 1.15;
            x = cx + std::cos(a + rng.range(-0.5, 0.5)) * rr;
            y = cy + std::sin(a + rng.range(-0.5, 0.5)) * rr;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
}

void crescent(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.46;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_arc_negative(cr, cx + r * 0.45, cy - r * 0.2, r * 0.8, 2 * kPi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillLinear(cr, 0, 0, hex(0xfff8c0), c.w, c.h, hex(0xffa020), 1.0, true);
    outline(cr, hex(0x804000), 0.8);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

} // namespace

void drawBullet(const DrawContext& c) {
    cairo_t* cr = c.cr;
    switch (c.variant) {
    case 1: bolt(cr, c.w, c.h, hex(0xfff080), hex(0xffa000)); break;
    case 2: bolt(cr, c.w, c.h, hex(0xffe0a0), hex(0xff5010)); break;
    case 3: ball(cr, c.w, c.h, hex(0xffb040), hex(0xff6000)); break;
    case 4: ball(cr, c.w, c.h, hex(0xff80c0), hex(0xff2060)); break;
    case 5: fireball(c); break;
    case 6: rocket(c); break;
    case 7: superGun(c); break;
    case 8: laser(c); break;
    case 9: thunderBall(c); break;
    case 10: bolt(cr, c.w, c.h, hex(0xf0c0ff), hex(0xa040ff)); break;
    case 11: ball(cr, c.w, c.h, hex(0x80ffe0), hex(0x00c0a0)); break;
    case 13: crescent(c); break;
    case 15: ball(cr, c.w, c.h, hex(0xc0ff80), hex(0x40c000)); break;
    default: ball(cr, c.w, c.h, hex(0xffffff), hex(0x808080)); break;
    }
}

void drawRocketHit(const DrawContext& c) {
    cairo_t* cr = c.cr;
    radialBlob(cr, c.w / 2, c.h / 2, c.w / 2, hex(0xffffc0), 1.0, hex(0xff6000), 0.0);
    starPath(cr, c.w / 2, c.h / 2, c.w * 0.48, c.w * 0.18, 8);
    setColour(cr, hex(0xffe080), 0.8);
    cairo_fill(cr);
}

} // namespace artgen
