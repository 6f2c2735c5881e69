#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

struct Puff {
    double angle, dist, size;
};

// A jagged ball around (cx, cy): radius r, the points pushed out and in by `rough`.
void jagged(cairo_t* cr, Rng& rng, double cx, double cy, double r, double rough, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i) {
        double a = 2 * kPi * i / points, k = (i % 2 == 0) ? 1.0 + rough * rng.uniform() : 1.0 - rough * rng.uniform();
        cairo_line_to(cr, cx + std::cos(a) * r * k, cy + std::sin(a) * r * k);
    }
    cairo_close_path(cr);
}

void fillFire(cairo_t* cr, double cx, double cy, double r, double heat, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    Rgb core = mix(hex(0xfffff0), hex(0xffd040), 1 - heat), mid = mix(hex(0xffb020), hex(0xff6010), 1 - heat);
    Rgb rim = mix(hex(0xff5000), hex(0xa01800), 1 - heat);
    cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, mid.r, mid.g, mid.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, alpha * 0.85);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// A fireball that grows out of a white flash, cools from yellow to red, and leaves smoke that
// thins out by the last frame. Puffs keep their places from frame to frame.
void drawExplosion(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double t = c.t(), cx = c.w / 2, cy = c.h / 2, half = c.w / 2 - 1;
    Rng layout(0xE5E5 + static_cast<uint64_t>(c.variant) * 977);
    const int puffs = c.variant == 3 ? 8 : 6;
    Puff p[8];
    for (int i = 0; i < puffs; ++i) p[i] = {layout.range(0, 2 * kPi), layout.range(0.3, 0.55), layout.range(0.3, 0.42)};

    const double grow = 0.3 + 0.7 * easeOut(std::min(1.0, t * 1.3));
    const double heat = std::clamp(1.0 - t * 1.2, 0.0, 1.0);
    const double fire = std::clamp(1.25 - t * 1.35, 0.0, 1.0);
    const double smoke = std::clamp(t * 2.0 - 0.2, 0.0, 1.0) * std::clamp(1.15 - t, 0.0, 1.0);

    if (c.variant == 3 && t < 0.6) { // shock ring of the large blast
        cairo_arc(cr, cx, cy, half * (0.4 + 0.58 * t / 0.6), 0, 2 * kPi);
        setColour(cr, hex(0xfff4d0), 0.8 * (1 - t / 0.6));
        cairo_set_line_width(cr, 3 + 5 * (1 - t));
        cairo_stroke(cr);
    }
    for (int i = 0; i < puffs; ++i) { // smoke behind the fire
        double d = half * p[i].dist * grow, r = half * p[i].size * (0.6 + 0.5 * grow);
        radialBlob(cr, cx + std::cos(p[i].angle) * d, cy + std::sin(p[i].angle) * d, r,
                   hex(c.variant == 2 ? 0x5e4c3a : 0x505058), 0.9 * smoke, hex(0x28282c), 0.0);
    }
    Rng shape(0xF1E + static_cast<uint64_t>(c.variant));
    for (int i = 0; i < puffs; ++i) { // fire tongues
        double d = half * p[i].dist * grow * 0.75, r = half * p[i].size * grow;
        jagged(cr, shape, cx + std::cos(p[i].angle) * d, cy + std::sin(p[i].angle) * d, r, 0.25, 10);
        fillFire(cr, cx + std::cos(p[i].angle) * d, cy + std::sin(p[i].angle) * d, r, heat, fire);
    }
    jagged(cr, shape, cx, cy, half * 0.62 * grow, 0.2, 14);
    fillFire(cr, cx, cy, half * 0.62 * grow, heat, fire);
    if (t < 0.3) radialBlob(cr, cx, cy, half * 0.5 * grow, hex(0xffffff), 1.0 - t / 0.3, hex(0xfff0c0), 0.0);

    Rng sparks(0x5A + static_cast<uint64_t>(c.variant));
    setColour(cr, c.variant == 2 ? hex(0x2a2018) : hex(0xffe080), (1 - t) * 0.95);
    for (int i = 0; i < 12; ++i) { // sparks, or debris out of a ground blast
        double a = sparks.range(0, 2 * kPi), d = half * (0.25 + 0.7 * easeOut(t)) * sparks.range(0.7, 1.0);
        double s = c.variant == 2 ? 3.0 : 2.0;
        cairo_rectangle(cr, cx + std::cos(a) * d - s / 2, cy + std::sin(a) * d - s / 2, s, s);
    }
    cairo_fill(cr);
}

void drawMuzzleFlash(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double s = 1.0 - 0.3 * c.t();
    radialBlob(cr, c.w / 2, c.h * 0.6, c.w * 0.5 * s, hex(0xffffe0), 1.0, hex(0xffa000), 0.3);
    polygon(cr, {c.w * 0.3, c.h * 0.6, c.w / 2, c.h * (0.6 - 0.6 * s), c.w * 0.7, c.h * 0.6, c.w / 2, c.h * 0.9});
    setColour(cr, hex(0xfff0a0), 0.9);
    cairo_fill(cr);
}

void drawHitFlash(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double t = c.t();
    radialBlob(cr, c.w / 2, c.h / 2, c.w * 0.5 * (0.5 + 0.5 * t), hex(0xffffff), 1 - t * 0.8, hex(0xffe060), 0.0);
    starPath(cr, c.w / 2, c.h / 2, c.w * (0.25 + 0.25 * t), c.w * 0.08, 4, c.frame * 0.4);
    setColour(cr, hex(0xffffc0), 1 - t * 0.7);
    cairo_fill(cr);
}

void drawHalo(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.6, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.95, 0.8, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawBomb(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    polygon(cr, {w * 0.5, h * 0.62, w * 0.05, h * 0.98, w * 0.95, h * 0.98});
    setColour(cr, hex(0x505860));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.42);
    cairo_scale(cr, w * 0.38, h * 0.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillLinear(cr, 0, 0, hex(0x9aa4ae), w, 0, hex(0x2e343a), 1.0, true);
    outline(cr, hex(0x101010), 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, w * 0.14, h * 0.5, w * 0.72, h * 0.05);
    setColour(cr, hex(0xe0c020));
    cairo_fill(cr);
}

void drawPumpkinBomb(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h * 0.56, r = c.w * 0.42;
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + i * r * 0.32, cy);
        cairo_scale(cr, r * (0.5 - std::abs(i) * 0.06), r * 0.85);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        fillLinear(cr, cx - r, 0, hex(0xffa030), cx + r, 0, hex(0xc05000), 1.0, true);
        outline(cr, hex(0x602000), 0.8);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, cx - 2, cy - r - 4, 4, 6);
    setColour(cr, hex(0x3a6a20));
    cairo_fill(cr);
    polygon(cr, {cx - r * 0.5, cy - r * 0.2, cx - r * 0.25, cy - r * 0.45, cx - r * 0.1, cy - r * 0.15});
    polygon(cr, {cx + r * 0.5, cy - r * 0.2, cx + r * 0.25, cy - r * 0.45, cx + r * 0.1, cy - r * 0.15});
    polygon(cr, {cx - r * 0.55, cy + r * 0.2, cx + r * 0.55, cy + r * 0.2, cx, cy + r * 0.55});
    setColour(cr, hex(0xfff080));
    cairo_fill(cr);
}

// The reflecting shield: a ring with bright arcs, so its spin shows.
void drawShield(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.3, 0.7, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0.5, 0.85, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.6, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        double a = i * 2 * kPi / 3;
        cairo_arc(cr, cx, cy, r * 0.88, a, a + 0.9);
        setColour(cr, hex(0xe8f8ff), 0.9);
        cairo_stroke(cr);
    }
}

} // namespace artgen
