#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

// Boss parts face down the screen (their front is the picture's bottom edge), like every
// enemy. A part's frame 1 is its damaged picture: the same shape, scorched and burning.
namespace artgen {

namespace {

const Rgb kEdge = hex(0x12141a);

// An armour plate with panel lines and rivets.
void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
    roundedRect(cr, x, y, w, h, r);
    fillLinear(cr, x, y, shade(c, 1.3), x + w, y + h, shade(c, 0.7), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    setColour(cr, shade(c, 0.6), 0.7);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x + w * 0.5, y + 3);
    cairo_line_to(cr, x + w * 0.5, y + h - 3);
    cairo_move_to(cr, x + 3, y + h * 0.5);
    cairo_line_to(cr, x + w - 3, y + h * 0.5);
    cairo_stroke(cr);
    setColour(cr, shade(c, 1.5), 0.9);
    for (double px : {x + 5, x + w - 5})
        for (double py : {y + 5, y + h - 5}) {
            cairo_arc(cr, px, py, 1.3, 0, 2 * kPi);
            cairo_fill(cr);
        }
}

// A gun barrel from (x, y) pointing down, `len` long.
void barrel(cairo_t* cr, double x, double y, double len, double width) {
    roundedRect(cr, x - width / 2, y, width, len, width * 0.3);
    fillLinear(cr, x - width / 2, 0, hex(0x9aa0a8), x + width / 2, 0, hex(0x30343a), 1.0, true);
    outline(cr, kEdge, 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - width * 0.6, y + len - width * 0.6, width * 1.2, width * 0.6);
    setColour(cr, hex(0x202226));
    cairo_fill(cr);
}

void engineGlow(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    setColour(cr, hex(0x26282e));
    cairo_fill(cr);
    radialBlob(cr, x, y - r * 0.3, r * 1.1, hex(0xc0f0ff), 0.95, hex(0x2080ff), 0.0);
}

void turretDisc(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    fillLinear(cr, x - r, y - r, shade(c, 1.35), x + r, y + r, shade(c, 0.6), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.45, 0, 2 * kPi);
    setColour(cr, shade(c, 0.55));
    cairo_fill(cr);
}

// Scorch marks, holes and small fires over a damaged part.
void damage(const DrawContext& c) {
    cairo_t* cr = c.cr;
    Rng rng(c.seed);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP); // stay on the part's own pixels
    const int marks = 4 + static_cast<int>(c.w * c.h / 4000);
    for (int i = 0; i < marks; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(4, 4 + std::min(c.w, c.h) * 0.18);
        radialBlob(cr, x, y, r, hex(0x0a0806), 0.85, hex(0x302418), 0.0);
    }
    setColour(cr, hex(0x000000), 0.25);
    cairo_paint(cr);
    for (int i = 0; i < marks / 2 + 1; ++i) {
        double x = rng.range(c.w * 0.15, c.w * 0.85), y = rng.range(c.h * 0.15, c.h * 0.85);
        double r = rng.range(3, 3 + std::min(c.w, c.h) * 0.08);
        radialBlob(cr, x, y, r * 1.8, hex(0xffd060), 0.9, hex(0xff3000), 0.0);
        cairo_arc(cr, x, y, r * 0.5, 0, 2 * kPi);
        setColour(cr, hex(0x050505));
        cairo_fill(cr);
    }
    setColour(cr, hex(0x080808), 0.8);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < marks / 2; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) cairo_rel_line_to(cr, rng.range(-12, 12), rng.range(-12, 12));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void b02Base(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    engineGlow(cr, w * 0.5, h * 0.03 + 6, 8);
    cairo_move_to(cr, w * 0.5, h);
    cairo_curve_to(cr, w * 0.05, h * 0.9, w * 0.02, h * 0.3, w * 0.18, h * 0.04);
    cairo_line_to(cr, w * 0.82, h * 0.04);
    cairo_curve_to(cr, w * 0.98, h * 0.3, w * 0.95, h * 0.9, w * 0.5, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, hex(0x8a98a8), w, 0, hex(0x3a4450), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, w * 0.2, h * (0.12 + i * 0.1), w * 0.6, 2);
        setColour(cr, hex(0x2a323c), 0.8);
        cairo_fill(cr);
    }
    turretDisc(cr, w * 0.5, h * 0.613, w * 0.22, hex(0x606a76)); // the propeller's mount
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.88);
    cairo_scale(cr, w * 0.16, h * 0.05);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillLinear(cr, 0, h * 0.83, hex(0xff9090), 0, h * 0.93, hex(0x801010), 1.0);
}

void b02Wing(const DrawContext& c, double side) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1); // the right wing mirrors the left
    }
    polygon(cr, {w, h * 0.2, w * 0.1, h * 0.05, 0, h * 0.35, w * 0.15, h * 0.75, w, h * 0.8});
    fillLinear(cr, 0, 0, hex(0x9aa6b4), w, h, hex(0x46505c), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    plate(cr, w * 0.25, h * 0.25, w * 0.4, h * 0.35, 3, hex(0x6a7684));
    cairo_restore(cr);
    // Gun pod below the wing, 10 px outboard of its centre (the muzzles are there)
    double gx = w / 2 + side * 10;
    turretDisc(cr, gx, h * 0.55, 7, hex(0x5a626c));
    barrel(cr, gx, h * 0.55, h * 0.42, 4);
}

void b02Pod(const DrawContext& c, Rgb colour) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * kPi / 2);
        barrel(cr, 0, 0, c.w * 0.48, 5);
        cairo_restore(cr);
    }
    turretDisc(cr, cx, cy, c.w * 0.3, colour);
    radialBlob(cr, cx, cy, c.w * 0.12, hex(0xffe080), 1.0, hex(0xff8000), 0.2);
}

void b03Base(const DrawContext& c) {
    cairo_t* cr = c.cr;
    polygon(cr, {c.w * 0.3, 0, c.w * 0.7, 0, c.w, c.h * 0.45, c.w * 0.65, c.h, c.w * 0.35, c.h, 0, c.h * 0.45});
    setColour(cr, hex(0x2a2e36), 0.9);
    cairo_fill(cr);
}

void b03Hull(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    for (double x : {w * 0.3, w * 0.7}) engineGlow(cr, x, 12, 12);
    polygon(cr, {w * 0.15, h * 0.05, w * 0.85, h * 0.05, w, h * 0.6, w * 0.7, h, w * 0.3, h, 0, h * 0.6});
    fillLinear(cr, 0, 0, hex(0x7a8696), w, h, hex(0x38404c), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    plate(cr, w * 0.25, h * 0.15, w * 0.5, h * 0.3, 6, hex(0x606c7a));
    plate(cr, w * 0.3, h * 0.5, w * 0.4, h * 0.3, 6, hex(0x6a5a4a));
    roundedRect(cr, w * 0.38, h * 0.8, w * 0.24, h * 0.08, 4); // bridge windows
    setColour(cr, hex(0x80d0ff));
    cairo_fill(cr);
}

void b03Wing(const DrawContext& c, double side) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    polygon(cr, {w, h * 0.1, w * 0.3, 0, 0, h * 0.4, w * 0.2, h * 0.95, w, h * 0.85});
    fillLinear(cr, 0, 0, hex(0x8a94a2), w, h, hex(0x404854), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    engineGlow(cr, w * 0.4, h * 0.12, 10);
    plate(cr, w * 0.3, h * 0.3, w * 0.45, h * 0.35, 5, hex(0x5a6676));
    cairo_restore(cr);
    // The stream gun sits at the part's centre
    turretDisc(cr, w / 2, h / 2, 16, hex(0x6a4a3a));
    barrel(cr, w / 2 - 5, h / 2, h * 0.42, 5);
    barrel(cr, w / 2 + 5, h / 2, h * 0.42, 5);
}

void b03Nose(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    polygon(cr, {0, 0, w, 0, w * 0.85, h * 0.7, w * 0.5, h, w * 0.15, h * 0.7});
    fillLinear(cr, 0, 0, hex(0x9a7a5a), w, h, hex(0x4a3a2a), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) barrel(cr, w * (0.25 + 0.125 * i), h * 0.3, h * 0.55, 5);
    plate(cr, w * 0.3, h * 0.08, w * 0.4, h * 0.3, 4, hex(0x7a6a5a));
}

void b04Hull(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    for (double x : {w * 0.2, w * 0.4, w * 0.6, w * 0.8}) engineGlow(cr, x, 10, 9);
    polygon(cr, {w * 0.05, h * 0.1, w * 0.95, h * 0.1, w, h * 0.7, w * 0.8, h, w * 0.2, h, 0, h * 0.7});
    fillLinear(cr, 0, 0, hex(0x6a8a6a), w, h, hex(0x2e402e), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) plate(cr, w * (0.12 + 0.27 * i), h * 0.25, w * 0.22, h * 0.5, 5, hex(0x58705a));
}

void b04Bow(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    polygon(cr, {0, 0, w, 0, w * 0.8, h * 0.85, w * 0.5, h, w * 0.2, h * 0.85});
    fillLinear(cr, 0, 0, hex(0x7a967a), w, h, hex(0x344834), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    plate(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.45, 5, hex(0x8a7a4a));
    roundedRect(cr, w * 0.4, h * 0.62, w * 0.2, h * 0.12, 3);
    setColour(cr, hex(0xff5040));
    cairo_fill(cr);
}

void gunTurret(const DrawContext& c, Rgb colour, double pivotY, double barrelW) {
    cairo_t* cr = c.cr;
    barrel(cr, c.w / 2 - barrelW * 0.7, pivotY, c.h - pivotY - 1, barrelW);
    barrel(cr, c.w / 2 + barrelW * 0.7, pivotY, c.h - pivotY - 1, barrelW);
    turretDisc(cr, c.w / 2, pivotY, std::min(c.w * 0.45, pivotY + c.w * 0.1), colour);
}

void b05Hull(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    engineGlow(cr, w * 0.5, 10, 11);
    cairo_move_to(cr, w * 0.5, h);
    cairo_curve_to(cr, 0, h * 0.9, 0, h * 0.1, w * 0.3, h * 0.03);
    cairo_line_to(cr, w * 0.7, h * 0.03);
    cairo_curve_to(cr, w, h * 0.1, w, h * 0.9, w * 0.5, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, hex(0x9a6a8a), w, h, hex(0x4a2a40), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.51, w * 0.2, 0, 2 * kPi); // ring where the turret turns
    setColour(cr, hex(0x2a1a26));
    cairo_fill(cr);
}

void b05Wing(const DrawContext& c, double side) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    polygon(cr, {w, h * 0.15, w * 0.35, 0, 0, h * 0.5, w * 0.35, h, w, h * 0.8});
    fillLinear(cr, 0, 0, hex(0xa07a94), w, h, hex(0x503048), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Rocket racks
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, w * (0.3 + 0.14 * i), h * 0.35, w * 0.1, h * 0.35, 3);
        fillLinear(cr, 0, h * 0.35, hex(0xe0e0e0), 0, h * 0.7, hex(0x808080), 1.0);
    }
}

void b05Nose(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    polygon(cr, {0, 0, w, 0, w * 0.75, h, w * 0.25, h});
    fillLinear(cr, 0, 0, hex(0xb08aa0), w, h, hex(0x5a3a50), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    barrel(cr, w / 2, h * 0.3, h * 0.65, 8);
}

void b06Hull(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    for (double x : {w * 0.3, w * 0.7}) engineGlow(cr, x, 10, 10);
    polygon(cr, {w * 0.2, h * 0.04, w * 0.8, h * 0.04, w, h * 0.5, w * 0.75, h, w * 0.25, h, 0, h * 0.5});
    fillLinear(cr, 0, 0, hex(0x5a7a9a), w, h, hex(0x22344a), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    plate(cr, w * 0.28, h * 0.2, w * 0.44, h * 0.5, 6, hex(0x4a6a8a));
    // The band the bullets can hit runs across here
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.06);
    setColour(cr, hex(0xe0c040), 0.8);
    cairo_fill(cr);
}

void b06Wing(const DrawContext& c, double side) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_save(cr);
    if (side > 0) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    polygon(cr, {w, h * 0.05, w * 0.2, h * 0.15, 0, h * 0.7, w * 0.3, h, w, h * 0.9});
    fillLinear(cr, 0, 0, hex(0x6a8aaa), w, h, hex(0x2a3c52), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    engineGlow(cr, w * 0.5, h * 0.2, 9);
    plate(cr, w * 0.3, h * 0.4, w * 0.5, h * 0.35, 5, hex(0x4a6a8a));
    cairo_restore(cr);
}

void b06Pod(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.46;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillLinear(cr, cx - r, cy - r, hex(0x9aa8b8), cx + r, cy + r, hex(0x3a4656), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    radialBlob(cr, cx, cy, r * 0.6, hex(0xd0ffd0), 1.0, hex(0x20c040), 0.3); // reactor core
}

void b07Base(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    for (double x : {w * 0.2, w * 0.4, w * 0.6, w * 0.8}) engineGlow(cr, x, 12, 12);
    polygon(cr, {w * 0.1, h * 0.05, w * 0.9, h * 0.05, w, h * 0.35, w * 0.92, h * 0.9, w * 0.6, h, w * 0.4, h,
                 w * 0.08, h * 0.9, 0, h * 0.35});
    fillLinear(cr, 0, 0, hex(0x7a7a86), w, h, hex(0x34343e), 1.0, true);
    outline(cr, kEdge, 2);
    cairo_new_path(cr);
    // Flight deck and the five drone bays (where the drones sit at entry)
    roundedRect(cr, w * 0.42, h * 0.1, w * 0.16, h * 0.78, 6);
    setColour(cr, hex(0x2a2a30));
    cairo_fill(cr);
    setColour(cr, hex(0xf0e060));
    for (double y = h * 0.14; y < h * 0.84; y += 22) cairo_rectangle(cr, w / 2 - 1.5, y, 3, 10);
    cairo_fill(cr);
    for (double dx : {-0.35, -0.15, 0.15, 0.35, 0.0}) {
        double bx = w / 2 + dx * w, by = h / 2 - (dx == 0.0 ? 0.165 : 0.15) * h;
        cairo_arc(cr, bx, by, 20, 0, 2 * kPi);
        setColour(cr, hex(0x1e1e24));
        cairo_fill_preserve(cr);
        outline(cr, hex(0xe05030), 2);
        cairo_new_path(cr);
    }
    for (double x : {w * 0.15, w * 0.85}) plate(cr, x - 30, h * 0.45, 60, h * 0.3, 6, hex(0x60606c));
}

void b07Drone(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double pivotY = c.h * 0.24; // the drone's anchor (0.5, 0.76)
    barrel(cr, c.w / 2 - 5, pivotY, c.h - pivotY - 1, 3.5);
    barrel(cr, c.w / 2 + 5, pivotY, c.h - pivotY - 1, 3.5);
    polygon(cr, {c.w / 2, 0, c.w - 1, pivotY, c.w / 2, pivotY * 2 + 4, 1, pivotY});
    fillLinear(cr, 0, 0, hex(0xd0a060), c.w, 0, hex(0x6a4a20), 1.0, true);
    outline(cr, kEdge, 1);
    cairo_new_path(cr);
    radialBlob(cr, c.w / 2, pivotY, 4, hex(0xff6060), 1.0, hex(0xa00000), 0.5);
}

void b07Core(const DrawContext& c) {
    cairo_t* cr = c.cr;
    barrel(cr, c.w * 0.3, c.h * 0.3, c.h * 0.68, 6);
    barrel(cr, c.w * 0.7, c.h * 0.3, c.h * 0.68, 6);
    roundedRect(cr, c.w * 0.1, 2, c.w * 0.8, c.h * 0.5, 8);
    fillLinear(cr, 0, 0, hex(0x8a8a96), 0, c.h * 0.5, hex(0x3a3a44), 1.0, true);
    outline(cr, kEdge, 1.5);
    cairo_new_path(cr);
    radialBlob(cr, c.w / 2, c.h * 0.3, c.h * 0.26, hex(0xffffff), 1.0, hex(0xff2060), 0.3);
}

void b09Base(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, cx = w / 2;
    // Folded wings on both sides of the body, claws at the top
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, h * 0.15);
        cairo_curve_to(cr, cx + side * w * 0.5, h * 0.05, cx + side * w * 0.52, h * 0.5, cx + side * w * 0.44, h * 0.85);
        for (int k = 0; k < 3; ++k)
            cairo_curve_to(cr, cx + side * w * (0.38 - 0.1 * k), h * (0.74 - 0.1 * k),
                           cx + side * w * (0.32 - 0.1 * k), h * (0.78 - 0.1 * k),
                           cx + side * w * (0.28 - 0.1 * k), h * (0.7 - 0.1 * k));
        cairo_line_to(cr, cx, h * 0.5);
        cairo_close_path(cr);
        fillLinear(cr, cx, 0, hex(0x5a2a6a), cx + side * w / 2, 0, hex(0x1a0a22), 1.0, true);
        outline(cr, hex(0x0a040c), 1.5);
        cairo_new_path(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.5);
    cairo_scale(cr, w * 0.24, h * 0.46);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillLinear(cr, cx - w * 0.24, 0, hex(0x6a3a4a), cx + w * 0.24, 0, hex(0x2a1020), 1.0, true);
    outline(cr, hex(0x0a040c), 1.5);
    cairo_new_path(cr);
    // Head at the front: ears, glowing eyes, fangs
    polygon(cr, {cx - 20, h * 0.84, cx - 26, h * 0.98, cx - 8, h * 0.88});
    polygon(cr, {cx + 20, h * 0.84, cx + 26, h * 0.98, cx + 8, h * 0.88});
    setColour(cr, hex(0x2a1020));
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) radialBlob(cr, cx + side * 9, h * 0.86, 6, hex(0xfff080), 1.0, hex(0xff2000), 0.2);
    polygon(cr, {cx - 6, h * 0.9, cx - 3, h * 0.95, cx, h * 0.9, cx + 3, h * 0.95, cx + 6, h * 0.9});
    setColour(cr, hex(0xf0f0f0));
    cairo_fill(cr);
}

} // namespace

void drawBossPart(const DrawContext& c) {
    switch (c.variant) {
    case B02Base: b02Base(c); break;
    case B02Rotor: {
        DrawContext rotor = c;
        rotor.variant = 1;
        drawRotor(rotor);
        return;
    }
    case B02WingL: b02Wing(c, -1); break;
    case B02WingR: b02Wing(c, 1); break;
    case B02PodL: b02Pod(c, hex(0x7a6a9a)); break;
    case B02PodR: b02Pod(c, hex(0x9a6a6a)); break;
    case B03Base: case B04Base: case B05Base: case B06Base: b03Base(c); break;
    case B03Hull: b03Hull(c); break;
    case B03WingL: b03Wing(c, -1); break;
    case B03WingR: b03Wing(c, 1); break;
    case B03Nose: b03Nose(c); break;
    case B04Hull: b04Hull(c); break;
    case B04Bow: b04Bow(c); break;
    case B04Gun: gunTurret(c, hex(0x5a7a5a), c.h * 0.45, 5); break;
    case B05Hull: b05Hull(c); break;
    case B05WingL: b05Wing(c, -1); break;
    case B05WingR: b05Wing(c, 1); break;
    case B05Nose: b05Nose(c); break;
    case B05Turret: gunTurret(c, hex(0x9a6a8a), c.h * 0.3, 6); break; // pivot at anchor (0.5, 0.7)
    case B06Hull: b06Hull(c); break;
    case B06WingL: b06Wing(c, -1); break;
    case B06WingR: b06Wing(c, 1); break;
    case B06Pod: b06Pod(c); break;
    case B06Turret: gunTurret(c, hex(0x4a6a8a), c.h * 0.245, 4); break; // anchor (0.5, 0.755)
    case B07Base: b07Base(c); break;
    case B07Drone: b07Drone(c); break;
    case B07Core: b07Core(c); break;
    case B09Base: b09Base(c); break;
    default: break;
    }
    if (c.frame == 1) damage(c);
}

} // namespace artgen
