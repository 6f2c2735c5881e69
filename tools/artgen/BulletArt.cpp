#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

// Two families that never share a colour: enemy fire is hot (a white-hot core in a saturated
// red, orange or magenta rim inside a dark outline, opaque), the player's fire is cool (cyan
// and blue, a bright core in a translucent glow). The outline or the core stands out on any
// ground, dark or bright. Pictures overhang their boxes, so every shape leaves the margin free.
constexpr double kOutline = 1.6;

Rgb darkOf(Rgb c) { return shade(c, 0.18); }

// A round enemy shot filling the picture.
void hotOrb(cairo_t* cr, double w, double h, Rgb rim) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 0.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setColour(cr, darkOf(rim));
    cairo_fill(cr);
    radialBlob(cr, cx, cy, r - kOutline, shade(rim, 1.15), 1.0, shade(rim, 0.8), 1.0);
    radialBlob(cr, cx - r * 0.08, cy - r * 0.08, r * 0.5, {1, 1, 1}, 1.0, mix({1, 1, 1}, rim, 0.35), 1.0);
}

// An elongated enemy shot pointing up: the hot end leads.
void hotCapsule(cairo_t* cr, double w, double h, Rgb rim) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, w / 2);
    setColour(cr, darkOf(rim));
    cairo_fill(cr);
    roundedRect(cr, 0.5 + kOutline, 0.5 + kOutline, w - 1 - 2 * kOutline, h - 1 - 2 * kOutline, w / 2);
    fillLinear(cr, 0, 0, shade(rim, 1.2), 0, h, shade(rim, 0.7), 1.0);
    roundedRect(cr, w * 0.32, h * 0.14, w * 0.36, h * 0.56, w * 0.18);
    fillLinear(cr, 0, h * 0.14, {1, 1, 1}, 0, h * 0.7, mix({1, 1, 1}, rim, 0.4), 1.0);
}

// A player bolt pointing up: a translucent glow, a thin dark edge and a bright cool core.
void coolBolt(cairo_t* cr, double w, double h, Rgb tone) {
    roundedRect(cr, 0, 0, w, h, w / 2);
    setColour(cr, tone, 0.3);
    cairo_fill(cr);
    const double m = w * 0.16;
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, (w - 2 * m) / 2);
    setColour(cr, shade(tone, 0.15), 0.92);
    cairo_fill(cr);
    roundedRect(cr, m + 1.2, m + 1.2, w - 2 * m - 2.4, h - 2 * m - 2.4, (w - 2 * m) / 2);
    fillLinear(cr, 0, 0, shade(tone, 1.5), 0, h, tone, 0.75);
    roundedRect(cr, w * 0.35, h * 0.14, w * 0.3, h * 0.56, w * 0.15);
    setColour(cr, mix({1, 1, 1}, tone, 0.05));
    cairo_fill(cr);
}

// A round player shot: glow, dark ring, cool body, bright centre.
void coolOrb(cairo_t* cr, double w, double h, Rgb tone) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    radialBlob(cr, cx, cy, r, tone, 0.45, tone, 0.0);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
    setColour(cr, shade(tone, 0.15), 0.92);
    cairo_fill(cr);
    radialBlob(cr, cx, cy, r * 0.72 - 1.2, shade(tone, 1.4), 0.8, tone, 0.7);
    radialBlob(cr, cx, cy, r * 0.4, {1, 1, 1}, 1.0, mix({1, 1, 1}, tone, 0.15), 1.0);
}

// The player's plasma ball: a cool flame licking downward behind a bright head.
void plasmaBall(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, sway = (c.frame % 2 ? 1 : -1) * w * 0.04;
    auto flame = [&](double inset) {
        cairo_move_to(cr, w / 2 + sway, h - inset);
        cairo_curve_to(cr, w * 0.08 + inset, h * 0.62, inset, h * 0.3, w / 2, inset + 0.5);
        cairo_curve_to(cr, w - inset, h * 0.3, w * 0.92 - inset, h * 0.62, w / 2 + sway, h - inset);
        cairo_close_path(cr);
    };
    flame(0);
    setColour(cr, hex(0x4080ff), 0.35);
    cairo_fill(cr);
    flame(w * 0.14);
    setColour(cr, hex(0x0a1a48), 0.92);
    cairo_fill(cr);
    flame(w * 0.14 + 1.3);
    fillLinear(cr, 0, 0, hex(0x9ad8ff), 0, h, hex(0x2a50e0), 0.8);
    const double flicker = 0.85 + 0.15 * std::sin(c.frame * 2.1);
    radialBlob(cr, w / 2, h * 0.36, w * 0.28 * flicker, {1, 1, 1}, 1.0, hex(0xd0f4ff), 1.0);
}

void superGun(const DrawContext& c) {
    const double pulse = 0.8 + 0.2 * c.t();
    coolBolt(c.cr, c.w, c.h, mix(hex(0x2a70ff), hex(0x70e0ff), pulse - 0.6));
    radialBlob(c.cr, c.w / 2, c.h * 0.2, c.w * 0.4 * pulse, {1, 1, 1}, 0.8, hex(0x80e0ff), 0.0);
}

// Shared by the player's fan and the bosses' turrets, so drawn as enemy fire: it must read
// as danger when a boss fires it.
void laser(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double pulse = 0.75 + 0.25 * c.t();
    hotCapsule(cr, c.w, c.h, hex(0xff2a50));
    roundedRect(cr, c.w * 0.36, c.h * 0.06, c.w * 0.28, c.h * 0.88, c.w * 0.14);
    setColour(cr, {1, 1, 1}, pulse);
    cairo_fill(cr);
}

// Shared by both sides too: a steel body in a dark outline with a white-hot exhaust.
void rocket(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const double flame = h * (0.24 + 0.05 * ((c.frame % 2) ? 1 : -1));
    polygon(cr, {w * 0.16, h - flame - 1, w / 2, h - 0.5, w * 0.84, h - flame - 1});
    setColour(cr, hex(0x401000));
    cairo_fill(cr);
    polygon(cr, {w * 0.28, h - flame, w / 2, h - 2.5, w * 0.72, h - flame});
    fillLinear(cr, 0, h - flame, {1, 1, 1}, 0, h, hex(0xff5000), 1.0);
    // Fins behind the body, then the body with its outline.
    polygon(cr, {w * 0.3, h * 0.52, 0.8, h * 0.74, 0.8, h * 0.8, w * 0.3, h * 0.72});
    polygon(cr, {w * 0.7, h * 0.52, w - 0.8, h * 0.74, w - 0.8, h * 0.8, w * 0.7, h * 0.72});
    setColour(cr, hex(0x3a3a3a));
    cairo_fill_preserve(cr);
    outline(cr, hex(0x101010), 1.0);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.26, h * 0.1, w * 0.48, h * 0.64, 3);
    fillLinear(cr, w * 0.26, 0, hex(0xf4f4f4), w * 0.74, 0, hex(0x808890), 1.0, true);
    outline(cr, hex(0x101010), 1.4);
    cairo_new_path(cr);
    polygon(cr, {w * 0.26, h * 0.16, w / 2, 0.6, w * 0.74, h * 0.16});
    setColour(cr, hex(0xff2020));
    cairo_fill_preserve(cr);
    outline(cr, hex(0x101010), 1.2);
    cairo_new_path(cr);
}

void thunderBall(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.36;
    radialBlob(cr, cx, cy, c.w / 2, hex(0x4a80ff), 0.4, hex(0x4060ff), 0.0);
    cairo_arc(cr, cx, cy, r + 1.4, 0, 2 * kPi);
    setColour(cr, hex(0x0a1440), 0.92);
    cairo_fill(cr);
    radialBlob(cr, cx, cy, r, hex(0xe8f6ff), 0.95, hex(0x4060ff), 0.7);
    Rng rng(c.seed);
    cairo_set_line_width(cr, 1.3);
    for (int arc = 0; arc < 5; ++arc) {
        double a = rng.range(0, 2 * kPi) + c.frame * 0.7;
        cairo_move_to(cr, cx, cy);
        for (int step = 1; step <= 4; ++step) {
            const double rr = r * step / 4 * 1.25;
            cairo_line_to(cr, cx + std::cos(a + rng.range(-0.5, 0.5)) * rr, cy + std::sin(a + rng.range(-0.5, 0.5)) * rr);
        }
        setColour(cr, hex(0xffffff), 0.95);
        cairo_stroke(cr);
    }
}

void crescent(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.42;
    auto moon = [&](double grow) {
        cairo_arc(cr, cx, cy, r + grow, 0, 2 * kPi);
        cairo_arc_negative(cr, cx + r * 0.45, cy - r * 0.2, r * 0.8 - grow, 2 * kPi, 0);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    moon(c.w * 0.08);
    setColour(cr, hex(0x60b0ff), 0.3);
    cairo_fill(cr);
    moon(0);
    setColour(cr, hex(0x0a1a40), 0.92);
    cairo_fill(cr);
    moon(-1.3);
    fillLinear(cr, 0, 0, hex(0xa0d4ff), c.w, c.h, hex(0x3a80ff), 0.85);
    moon(-3.2);
    setColour(cr, hex(0xf4fcff), 0.95);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

} // namespace

void drawBullet(const DrawContext& c) {
    cairo_t* cr = c.cr;
    switch (c.variant) {
    // the player's: cool and translucent
    case 1: coolBolt(cr, c.w, c.h, hex(0x30d0ff)); break;
    case 2: coolBolt(cr, c.w, c.h, hex(0x3890ff)); break;
    case 5: plasmaBall(c); break;
    case 7: superGun(c); break;
    case 9: thunderBall(c); break;
    case 11: coolOrb(cr, c.w, c.h, hex(0x20f0c8)); break;
    case 13: crescent(c); break;
    // the enemies': hot and outlined (6, 8 and 10 fly for both sides)
    case 3: hotOrb(cr, c.w, c.h, hex(0xff8a00)); break;
    case 4: hotOrb(cr, c.w, c.h, hex(0xff2050)); break;
    case 6: rocket(c); break;
    case 8: laser(c); break;
    case 10: hotCapsule(cr, c.w, c.h, hex(0xb040ff)); break;
    case 15: hotOrb(cr, c.w, c.h, hex(0xff30d0)); break;
    default: hotOrb(cr, c.w, c.h, hex(0xff2050)); break;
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
