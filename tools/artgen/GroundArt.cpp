#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

// Ground units seen from above, front (and turret at rotation 0) toward the picture's bottom.
namespace artgen {

namespace {

const Rgb kEdge = hex(0x141410);

// Turret pivots (the turret picture's anchor y, from the bottom) by kind.
constexpr double kTurretAnchorY[8] = {0.75, 0.714, 0.78, 0.68, 0.7, 0.7, 0.5, 0.5};

Rgb bodyColour(int kind, bool second) {
    switch (kind) {
    case 0: return hex(second ? 0xb09a64 : 0x5a6a3a);
    case 1: return hex(second ? 0x6a6a4a : 0x7a7a5a);
    case 2: case 3: return hex(0x8a8a80);
    case 4: case 5: return hex(0x9a8a6a);
    default: return hex(0x9a9a94);
    }
}

void tracked(cairo_t* cr, double w, double h, Rgb c) {
    for (double x : {2.0, w - 14.0}) {
        roundedRect(cr, x, 2, 12, h - 4, 4);
        setColour(cr, hex(0x2a2a26));
        cairo_fill(cr);
        setColour(cr, hex(0x4a4a44));
        for (double y = 5; y < h - 6; y += 6) cairo_rectangle(cr, x + 1, y, 10, 2);
        cairo_fill(cr);
    }
    roundedRect(cr, 12, 6, w - 24, h - 12, 5);
    fillLinear(cr, 12, 0, shade(c, 1.3), w - 12, 0, shade(c, 0.7), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
}

void truck(cairo_t* cr, double w, double h, Rgb c) {
    for (double y : {h * 0.18, h * 0.45, h * 0.7})
        for (double x : {w * 0.1, w * 0.78}) {
            roundedRect(cr, x, y, w * 0.12, h * 0.14, 3);
            setColour(cr, hex(0x1a1a1a));
            cairo_fill(cr);
        }
    roundedRect(cr, w * 0.18, h * 0.04, w * 0.64, h * 0.72, 4);
    fillLinear(cr, 0, 0, shade(c, 1.25), w, 0, shade(c, 0.7), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.22, h * 0.78, w * 0.56, h * 0.2, 5); // cab at the front
    fillLinear(cr, 0, 0, shade(c, 1.1), w, 0, shade(c, 0.6), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, w * 0.28, h * 0.9, w * 0.44, h * 0.05);
    setColour(cr, hex(0x90c8e8));
    cairo_fill(cr);
}

void emplacement(cairo_t* cr, double w, double h, Rgb c, bool round) {
    if (round) {
        for (int i = 0; i < 14; ++i) { // sandbags
            double a = i * 2 * kPi / 14;
            cairo_save(cr);
            cairo_translate(cr, w / 2 + std::cos(a) * w * 0.4, h / 2 + std::sin(a) * h * 0.4);
            cairo_rotate(cr, a + kPi / 2);
            roundedRect(cr, -8, -4, 16, 8, 4);
            cairo_restore(cr);
            fillLinear(cr, 0, 0, hex(0xc8b488), w, h, hex(0x8a7450), 1.0, true);
            outline(cr, kEdge, 0.8);
            cairo_new_path(cr);
        }
        cairo_arc(cr, w / 2, h / 2, w * 0.32, 0, 2 * kPi);
        fillLinear(cr, 0, 0, shade(c, 1.1), w, h, shade(c, 0.7), 1.0);
    } else {
        roundedRect(cr, 2, 2, w - 4, h - 4, 8);
        fillLinear(cr, 0, 0, shade(c, 1.3), w, h, shade(c, 0.65), 1.0, true);
        outline(cr, kEdge, 1.5);
        cairo_new_path(cr);
        roundedRect(cr, 10, 10, w - 20, h - 20, 5);
        setColour(cr, shade(c, 0.55));
        cairo_fill(cr);
    }
}

void barrel(cairo_t* cr, double x, double y, double len, double width) {
    roundedRect(cr, x - width / 2, y, width, len, width * 0.3);
    fillLinear(cr, x - width / 2, 0, hex(0x8a8e84), x + width / 2, 0, hex(0x2a2c26), 1.0, true);
    outline(cr, kEdge, 0.8);
    cairo_new_path(cr);
}

} // namespace

void drawGroundBody(const DrawContext& c) {
    const int kind = c.variant % 100;
    const bool second = c.variant >= 100;
    const Rgb col = bodyColour(kind, second);
    cairo_t* cr = c.cr;
    switch (kind) {
    case 0: tracked(cr, c.w, c.h, col); break;
    case 1: truck(cr, c.w, c.h, col); break;
    case 2: case 3: emplacement(cr, c.w, c.h, col, false); break;
    case 4: case 5: emplacement(cr, c.w, c.h, col, true); break;
    default: {
        roundedRect(cr, 2, 6, c.w - 4, c.h - 12, 14);
        fillLinear(cr, 0, 0, shade(col, 1.3), c.w, c.h, shade(col, 0.6), 1.0, true);
        outline(cr, kEdge, 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, c.w * 0.3, c.h * 0.82, c.w * 0.4, 5); // firing slit at the front
        setColour(cr, hex(0x101010));
        cairo_fill(cr);
        break;
    }
    }
    if (second && kind == 0) { // desert camouflage blotches on the second tank
        Rng rng(c.seed);
        for (int i = 0; i < 6; ++i) {
            cairo_arc(cr, rng.range(16, c.w - 16), rng.range(10, c.h - 10), rng.range(4, 8), 0, 2 * kPi);
            setColour(cr, hex(0x7a6440), 0.7);
            cairo_fill(cr);
        }
    }
}

void drawGroundTurret(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const int kind = c.variant % 100;
    const double pivotY = (1.0 - kTurretAnchorY[kind]) * c.h, cx = c.w / 2;
    const Rgb col = shade(bodyColour(kind, false), 0.95);
    switch (kind) {
    case 1: { // missile launcher rack
        for (double x : {cx - 6, cx + 6}) {
            roundedRect(cr, x - 3.5, pivotY - 4, 7, c.h - pivotY + 2, 3);
            fillLinear(cr, 0, pivotY, hex(0xf0f0f0), 0, c.h, hex(0xd04030), 1.0);
        }
        roundedRect(cr, cx - 12, pivotY - 10, 24, 20, 3);
        fillLinear(cr, 0, 0, shade(col, 1.2), c.w, 0, shade(col, 0.6), 1.0, true);
        outline(cr, kEdge, 1);
        cairo_new_path(cr);
        return;
    }
    case 4: case 5: { // anti-aircraft guns: two or four barrels
        int barrels = kind == 4 ? 2 : 4;
        for (int i = 0; i < barrels; ++i) barrel(cr, cx + (i - (barrels - 1) / 2.0) * 6, pivotY, c.h - pivotY - 1, 3.5);
        break;
    }
    case 6: case 7: break; // the bunker's dome does not turn; no barrel
    default: barrel(cr, cx, pivotY, c.h - pivotY - 1, kind == 0 ? 6 : 5); break;
    }
    const double r = std::min(c.w / 2 - 1, kind >= 6 ? c.w / 2 - 1 : c.w * 0.42);
    cairo_arc(cr, cx, pivotY, r, 0, 2 * kPi);
    fillLinear(cr, cx - r, pivotY - r, shade(col, 1.35), cx + r, pivotY + r, shade(col, 0.6), 1.0, true);
    outline(cr, kEdge, 1.2);
    cairo_new_path(cr);
    if (kind >= 6) {
        cairo_rectangle(cr, cx - r * 0.5, pivotY + r * 0.45, r, 3);
        setColour(cr, hex(0x101010));
        cairo_fill(cr);
    } else {
        cairo_arc(cr, cx, pivotY - r * 0.2, r * 0.3, 0, 2 * kPi);
        setColour(cr, shade(col, 0.5));
        cairo_fill(cr);
    }
}

void drawGroundWreck(const DrawContext& c) {
    cairo_t* cr = c.cr;
    Rng rng(c.seed);
    const double cx = c.w / 2, cy = c.h / 2;
    radialBlob(cr, cx, cy, std::max(c.w, c.h) * 0.5, hex(0x1a1410), 0.85, hex(0x2a2018), 0.0);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(c.w * 0.15, c.w * 0.85), y = rng.range(c.h * 0.15, c.h * 0.85);
        double s = rng.range(5, 14);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, kPi));
        polygon(cr, {-s, -s * 0.4, s * 0.7, -s * 0.6, s, s * 0.5, -s * 0.5, s * 0.6});
        cairo_restore(cr);
        setColour(cr, shade(bodyColour(c.variant % 100, c.variant >= 100), 0.35));
        cairo_fill(cr);
    }
    radialBlob(cr, cx + 4, cy - 6, 6, hex(0xffa040), 0.8, hex(0xff4000), 0.0);
}

void drawGroundCap(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double open = c.t(), half = c.w / 2;
    const double slide = (half - 10) * open;
    for (double side : {-1.0, 1.0}) {
        double x = side < 0 ? 6 - slide : half + slide;
        cairo_save(cr);
        cairo_rectangle(cr, 4, 4, c.w - 8, c.h - 8);
        cairo_clip(cr);
        roundedRect(cr, x, 6, half - 6, c.h - 12, 4);
        fillLinear(cr, x, 0, hex(0x6a8a5a), x + half, 0, hex(0x3a5030), 1.0, true);
        outline(cr, kEdge, 1.5);
        cairo_new_path(cr);
        setColour(cr, hex(0xe0c030));
        for (double y = 12; y < c.h - 12; y += 14) {
            polygon(cr, {x + 3, y, x + 9, y, x + 3, y + 6});
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

} // namespace artgen
