#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// 0 before `from`, rising to 1 at `peak`, back to 0 at `to`.
double window(double t, double from, double peak, double to) {
    if (t <= from || t >= to) return 0;
    return t < peak ? (t - from) / (peak - from) : 1 - (t - peak) / (to - peak);
}

// What tells the three blasts apart: an air burst throws sparks and wreckage, a ground blast
// brown smoke and clods, the large blast (bosses, the super bomb, the player) a shock ring.
struct BlastStyle {
    int puffs, sparks, debris;
    uint32_t smoke;
    double ring; // peak opacity of the shock ring, 0 for none
};
const BlastStyle& styleOf(int variant) {
    static const BlastStyle air{7, 14, 6, 0x4a4a52, 0.35};
    static const BlastStyle ground{8, 10, 12, 0x5a4632, 0.5};
    static const BlastStyle large{11, 22, 14, 0x46464e, 0.95};
    return variant == 2 ? ground : variant == 3 ? large : air;
}

struct Puff {
    double angle, dist, size;
};

void shockRing(cairo_t* cr, double cx, double cy, double half, double t, double strength) {
    const double k = window(t, 0.0, 0.12, 0.6) * strength;
    if (k <= 0) return;
    const double r = half * (0.3 + 0.68 * easeOut(std::min(1.0, t / 0.6)));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setColour(cr, hex(0xfff6e0), 0.85 * k);
    cairo_set_line_width(cr, half * (0.1 - 0.07 * t));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * kPi);
    setColour(cr, hex(0xffc070), 0.4 * k);
    cairo_set_line_width(cr, half * 0.05);
    cairo_stroke(cr);
}

void flash(cairo_t* cr, double cx, double cy, double half, double t) {
    const double k = window(t, -0.01, 0.0, 0.22);
    if (k <= 0) return;
    radialBlob(cr, cx, cy, half * 0.8, hex(0xffffff), k, hex(0xfff0c0), 0.0);
    starPath(cr, cx, cy, half * (0.6 + 0.3 * t), half * 0.1, 6, t * 2);
    setColour(cr, hex(0xffffff), 0.9 * k);
    cairo_fill(cr);
}

void smoke(cairo_t* cr, const Puff* p, int n, double cx, double cy, double half, double t, Rgb colour) {
    const double k = std::clamp(t * 2.5 - 0.25, 0.0, 1.0) * std::clamp(1.2 - t, 0.0, 1.0);
    if (k <= 0) return;
    const double spread = 0.45 + 0.55 * easeOut(t), rise = half * 0.25 * t;
    for (int i = 0; i < n; ++i) {
        const double d = half * p[i].dist * spread, r = half * p[i].size * (0.7 + 0.6 * t);
        const double x = cx + std::cos(p[i].angle) * d, y = cy + std::sin(p[i].angle) * d - rise;
        radialBlob(cr, x, y, r, shade(colour, 1.25), 0.92 * k, shade(colour, 0.6), 0.0);
        radialBlob(cr, x - r * 0.2, y - r * 0.25, r * 0.5, shade(colour, 1.6), 0.45 * k, colour, 0.0);
    }
}

// Billows of fire, the inner ones hottest and on top: each fades to transparent at its edge, so
// together they read as one swelling ball that cools from white through orange to dark red.
void fireball(cairo_t* cr, const Puff* p, int n, double cx, double cy, double half, double t) {
    const double fire = std::clamp(1.5 - t * 1.6, 0.0, 1.0);
    if (fire <= 0) return;
    const double grow = 0.4 + 0.6 * easeOut(std::min(1.0, t * 1.8)), heat = std::clamp(1.0 - t * 1.1, 0.0, 1.0);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return p[a].dist > p[b].dist; });
    const Rgb rim = mix(hex(0x7a1c08), hex(0xff6210), heat);
    radialBlob(cr, cx, cy, half * 0.95 * grow, hex(0xffc050), 0.4 * fire * heat, hex(0xff8020), 0.0);
    for (int i : order) {
        const double d = half * p[i].dist * grow * 0.85, r = half * p[i].size * grow * 1.4;
        const double x = cx + std::cos(p[i].angle) * d, y = cy + std::sin(p[i].angle) * d;
        const double hot = heat * 1.5 * (1.1 - p[i].dist);
        const Rgb centre = mix(mix(hex(0x9a2a0a), hex(0xff8a1a), heat), hex(0xfff0b0), std::clamp(hot, 0.0, 1.0));
        cairo_pattern_t* pat = cairo_pattern_create_radial(x - r * 0.2, y - r * 0.2, 0, x, y, r);
        const Rgb midTone = mix(centre, rim, 0.35);
        cairo_pattern_add_color_stop_rgba(pat, 0, centre.r, centre.g, centre.b, fire);
        cairo_pattern_add_color_stop_rgba(pat, 0.8, midTone.r, midTone.g, midTone.b, fire * 0.95);
        cairo_pattern_add_color_stop_rgba(pat, 1, rim.r, rim.g, rim.b, 0);
        cairo_set_source(cr, pat);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
    }
    radialBlob(cr, cx, cy, half * 0.5 * grow, hex(0xfffbe8), fire * heat, hex(0xffd060), 0.0);
}

// Bright streaks flying out and fading; they keep their directions from frame to frame.
void sparks(cairo_t* cr, int variant, int n, double cx, double cy, double half, double t) {
    const double k = std::clamp(1.0 - t * 1.5, 0.0, 1.0);
    if (k <= 0) return;
    Rng rng(0x5A + static_cast<uint64_t>(variant));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.2, half * 0.035));
    for (int i = 0; i < n; ++i) {
        const double a = rng.range(0, 2 * kPi), speed = rng.range(0.6, 1.0);
        const double d = half * (0.15 + 0.85 * easeOut(std::min(1.0, t * 1.4))) * speed, len = half * 0.18 * k;
        cairo_move_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        cairo_line_to(cr, cx + std::cos(a) * (d - len), cy + std::sin(a) * (d - len));
    }
    setColour(cr, hex(0xfff0a0), 0.95 * k);
    cairo_stroke(cr);
}

// Dark tumbling fragments thrown out, falling a little as they go.
void debris(cairo_t* cr, int variant, int n, double cx, double cy, double half, double t) {
    const double k = window(t, 0.05, 0.2, 0.95);
    if (k <= 0) return;
    Rng rng(0xDEB + static_cast<uint64_t>(variant));
    for (int i = 0; i < n; ++i) {
        const double a = rng.range(0, 2 * kPi), speed = rng.range(0.45, 0.95), s = half * rng.range(0.04, 0.09);
        const double spin = rng.range(-6, 6) * t, d = half * easeOut(t) * speed;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d + half * 0.15 * t * t);
        cairo_rotate(cr, spin);
        polygon(cr, {-s, -s * 0.6, s * 0.8, -s, s, s * 0.5, -s * 0.4, s});
        cairo_restore(cr);
        setColour(cr, hex(0x1c1814), k);
        cairo_fill_preserve(cr);
        setColour(cr, hex(0xff8a30), 0.6 * k * (1 - t));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

} // namespace

// One blast in stages, all kept in place from frame to frame: a white flash, a fireball that
// swells and cools from white through orange to red, sparks and wreckage thrown out, smoke that
// rises and thins out by the last frame, and for the heavier blasts a shock ring.
void drawExplosion(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double t = c.t(), cx = c.w / 2, cy = c.h / 2, half = c.w / 2 - 1;
    const BlastStyle& style = styleOf(c.variant);
    Rng layout(0xE5E5 + static_cast<uint64_t>(c.variant) * 977);
    Puff p[12];
    const int puffs = std::min(style.puffs, 12);
    for (int i = 0; i < puffs; ++i) p[i] = {layout.range(0, 2 * kPi), layout.range(0.2, 0.55), layout.range(0.28, 0.4)};

    shockRing(cr, cx, cy, half, t, style.ring);
    smoke(cr, p, puffs, cx, cy, half, t, hex(style.smoke));
    fireball(cr, p, puffs, cx, cy, half, t);
    debris(cr, c.variant, style.debris, cx, cy, half, t);
    sparks(cr, c.variant, style.sparks, cx, cy, half, t);
    flash(cr, cx, cy, half, t);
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
