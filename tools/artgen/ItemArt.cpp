#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

struct ItemLook {
    uint32_t ring;
    const char* letter; // drawn when the kind has no symbol of its own
};

// Kinds 1..10: HP, main-gun power, fire ball, iron curtain, shield, rockets, super gun, life,
// wing men, side guns.
constexpr ItemLook kItems[10] = {
    {0xe02828, nullptr}, {0xff8a10, "P"},   {0xd03010, nullptr}, {0xe0b020, nullptr}, {0x2a80e0, nullptr},
    {0x607890, nullptr}, {0x10b0d0, "S"},   {0x30a030, "1UP"},   {0x8050d0, nullptr}, {0xa040a0, nullptr},
};

void symbol(cairo_t* cr, int kind, double cx, double cy, double r) {
    switch (kind) {
    case 1: // repair cross
        cairo_rectangle(cr, cx - r * 0.2, cy - r * 0.6, r * 0.4, r * 1.2);
        cairo_rectangle(cr, cx - r * 0.6, cy - r * 0.2, r * 1.2, r * 0.4);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        break;
    case 3: // flame
        cairo_move_to(cr, cx, cy + r * 0.65);
        cairo_curve_to(cr, cx - r * 0.7, cy + r * 0.4, cx - r * 0.3, cy - r * 0.3, cx, cy - r * 0.7);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.3, cx + r * 0.7, cy + r * 0.4, cx, cy + r * 0.65);
        fillLinear(cr, 0, cy - r, hex(0xffff80), 0, cy + r, hex(0xff5000), 1.0);
        break;
    case 4: // iron curtain shield
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.55, cy + r * 0.2, cx + r * 0.2, cy + r * 0.5, cx, cy + r * 0.7);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.5, cx - r * 0.55, cy + r * 0.2, cx - r * 0.55, cy - r * 0.55);
        fillLinear(cr, cx - r, 0, hex(0xfff0a0), cx + r, 0, hex(0xb07000), 1.0, true);
        outline(cr, hex(0x503000), 1);
        cairo_new_path(cr);
        break;
    case 5: // reflecting ring
        cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * kPi);
        setColour(cr, hex(0xc0e8ff));
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
        break;
    case 6: // homing rocket
        roundedRect(cr, cx - r * 0.15, cy - r * 0.45, r * 0.3, r * 0.9, r * 0.1);
        setColour(cr, hex(0xf0f0f0));
        cairo_fill(cr);
        polygon(cr, {cx - r * 0.15, cy - r * 0.45, cx, cy - r * 0.75, cx + r * 0.15, cy - r * 0.45});
        polygon(cr, {cx - r * 0.15, cy + r * 0.2, cx - r * 0.4, cy + r * 0.5, cx - r * 0.15, cy + r * 0.45});
        polygon(cr, {cx + r * 0.15, cy + r * 0.2, cx + r * 0.4, cy + r * 0.5, cx + r * 0.15, cy + r * 0.45});
        setColour(cr, hex(0xe03030));
        cairo_fill(cr);
        break;
    case 9: // three planes in formation
        for (int i = -1; i <= 1; ++i) {
            double x = cx + i * r * 0.45, y = cy + (i == 0 ? -r * 0.25 : r * 0.2);
            polygon(cr, {x, y - r * 0.3, x + r * 0.22, y + r * 0.2, x, y + r * 0.08, x - r * 0.22, y + r * 0.2});
        }
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        break;
    case 10: // guns to both sides
        polygon(cr, {cx - r * 0.7, cy, cx - r * 0.25, cy - r * 0.35, cx - r * 0.25, cy + r * 0.35});
        polygon(cr, {cx + r * 0.7, cy, cx + r * 0.25, cy - r * 0.35, cx + r * 0.25, cy + r * 0.35});
        cairo_rectangle(cr, cx - r * 0.3, cy - r * 0.1, r * 0.6, r * 0.2);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        break;
    default: break;
    }
}

} // namespace

void drawItem(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const int kind = c.variant;
    const ItemLook& look = kItems[(kind - 1 + 10) % 10];
    const double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 2;
    const Rgb ring = hex(look.ring);
    radialBlob(cr, cx, cy, r + 2, shade(ring, 1.4), 0.6, ring, 0.0);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
    fillLinear(cr, cx - r, cy - r, shade(ring, 1.35), cx + r, cy + r, shade(ring, 0.6), 1.0, true);
    outline(cr, shade(ring, 0.35), 1.5);
    cairo_new_path(cr);
    symbol(cr, kind, cx, cy, r * 0.8);
    if (look.letter != nullptr)
        drawTextFit(cr, look.letter, cx, cy, r * 1.3, r * 1.1,
                    {.fill = hex(0xffffff), .stroke = shade(ring, 0.3), .strokeWidth = 2, .maxSize = 26});
    // A glint runs round the rim over the animation.
    double a = -kPi / 2 + 2 * kPi * c.frame / c.frames;
    radialBlob(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, r * 0.35, {1, 1, 1}, 0.9, {1, 1, 1}, 0.0);
}

} // namespace artgen
