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

} // namespace

// A fireball that grows out of a white flash, turns orange and red, and leaves smoke that
// thins out by the last frame. The puffs keep their places from frame to frame.
void drawExplosion(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double t = c.t(), cx = c.w / 2, cy = c.h / 2, half = c.w / 2;
    Rng rng(0xE5E5 + static_cast<uint64_t>(c.variant) * 977);
    const int puffs = c.variant == 3 ? 9 : 7;
    Puff p[9];
    for (int i = 0; i < puffs; ++i) p[i] = {rng.range(0, 2 * kPi), rng.range(0.25, 0.6), rng.range(0.35, 0.55)};

    const double grow = easeOut(std::min(1.0, t * 1.4));
    const double fire = std::clamp(1.2 - t * 1.3, 0.0, 1.0);   // fades out over the animation
    const double smoke = std::clamp(t * 1.6 - 0.3, 0.0, 1.0) * (1 - t * 0.85);

    if (c.variant == 3 && t < 0.7) {
        // Shock ring of the large blast.
        cairo_arc(cr, cx, cy, half * (0.3 + 0.68 * grow), 0, 2 * kPi);
        setColour(cr, hex(0xfff0c0), 0.6 * (1 - t / 0.7));
        cairo_set_line_width(cr, 2 + 4 * (1 - t));
        cairo_stroke(cr);
    }
    // Smoke behind the fire
    for (int i = 0; i < puffs; ++i) {
        double d = half * p[i].dist * (0.5 + grow * 0.7), r = half * p[i].size * (0.4 + grow * 0.6);
        radialBlob(cr, cx + std::cos(p[i].angle) * d, cy + std::sin(p[i].angle) * d, r,
                   hex(c.variant == 2 ? 0x5a4a3a : 0x4a4a4a), 0.75 * smoke, hex(0x202020), 0.0);
    }
    // Fire puffs and core
    for (int i = 0; i < puffs; ++i) {
        double d = half * p[i].dist * grow * 0.8, r = half * p[i].size * (0.3 + grow * 0.5);
        radialBlob(cr, cx + std::cos(p[i].angle) * d, cy + std::sin(p[i].angle) * d, r,
                   mix(hex(0xffe080), hex(0xd02000), t), 0.95 * fire, hex(0xff5000), 0.0);
    }
    radialBlob(cr, cx, cy, half * (0.2 + 0.45 * grow), mix(hex(0xffffff), hex(0xffa020), t * 1.2), fire,
               hex(0xff7000), 0.0);
    if (c.variant == 2) {
        // Debris thrown out of a ground blast
        Rng deb(0xDEB);
        setColour(cr, hex(0x2a2018), 0.9 * (1 - t));
        for (int i = 0; i < 10; ++i) {
            double a = deb.range(0, 2 * kPi), d = half * (0.2 + 0.75 * grow) * deb.range(0.6, 1.0);
            cairo_rectangle(cr, cx + std::cos(a) * d - 1.5, cy + std::sin(a) * d - 1.5, 3, 3);
        }
        cairo_fill(cr);
    }
}

void drawMuzzleFlash(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double s = 1.0 - 0.3 * c.t();
    radialBlob(cr, c.w / 2, c.h * 0.6, c.w * 0.5 * s, hex(0xffffe0), 0.95, hex(0xffa000), 0.0);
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
