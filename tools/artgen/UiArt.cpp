/*
 * Paints interface pieces with cairo: buttons, bars, panels, captions and icons. Each draw
 * function takes a DrawContext and paints one piece through c.cr, placing parts by c.w and c.h,
 * and many let c.variant choose a look such as pressed, selected or lost. Layers go from back to
 * front, so the order of calls decides what stays visible. The current path, colour and line
 * settings are state shared through cairo, which is why shapes that are filled and then outlined
 * end with cairo_new_path before the next one starts. roundButton, bombShape and captionStyle hold
 * looks that several pieces share.
 */
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

const Rgb kFrame = hex(0x0c1c30);
const Rgb kSteel = hex(0x2a4a6c);
const Rgb kGold = hex(0xffd040);

// Takes the font family from c.lang, so captions follow the language being drawn; fields not set
// here keep the defaults of TextStyle.
TextStyle captionStyle(const DrawContext& c, Rgb fill, Rgb stroke, double strokeWidth) {
    TextStyle s;
    s.family = captionFont(c.lang);
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = strokeWidth;
    return s;
}

void roundButton(cairo_t* cr, double w, double h, Rgb c, bool pressed) {
    // Half the smaller side less 2 keeps the circle and its outline off the edge: a 64 by 64
    // button gets a radius of 30.
    const double r = std::min(w, h) / 2 - 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
    // At rest the larger shade factor is at the top (1.35 over 0.6); pressed, it moves to the
    // bottom (0.8 over 1.1), which turns the shading round so the button looks pushed in.
    Rgb top = pressed ? shade(c, 0.8) : shade(c, 1.35), bottom = pressed ? shade(c, 1.1) : shade(c, 0.6);
    fillLinear(cr, 0, 0, top, 0, h, bottom, 1.0, true);
    outline(cr, kFrame, 2);
    // cairo_arc draws a line from the current point if there is one, so a leftover path here would
    // join up with whatever the caller adds next.
    cairo_new_path(cr);
}

void starShape(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2 - 1;
    starPath(cr, w / 2, h / 2 + r * 0.06, r, r * 0.45, 5);
    fillLinear(cr, 0, 0, hex(0xfff4a0), 0, h, hex(0xe08a00), 1.0, true);
    // The outline scales with the star but does not go below 1: the floor takes over once r is
    // under 12.5.
    outline(cr, hex(0x6a3a00), std::max(1.0, r * 0.08));
    cairo_new_path(cr);
    // The highlight's outer radius, r * 0.45, equals the body's inner radius, so it stays within
    // the body at whatever size is drawn.
    starPath(cr, w / 2, h / 2 + r * 0.06, r * 0.45, r * 0.2, 5);
    setColour(cr, hex(0xffffff), 0.5);
    cairo_fill(cr);
}

// The cap and fuse reach well outside the circle: with the spark, the drawing extends 1.75 r above
// the centre and 1.45 r to its right. Callers therefore place the centre left of and below the
// middle. At 0.46 across with r at 0.22 of the width, the right edge falls at about 0.78.
void bombShape(cairo_t* cr, double cx, double cy, double r, Rgb body) {
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillLinear(cr, cx - r, cy - r, shade(body, 1.5), cx + r, cy + r, shade(body, 0.5), 1.0, true);
    outline(cr, kFrame, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx + r * 0.45, cy - r * 1.05, r * 0.4, r * 0.35);
    setColour(cr, hex(0x606060));
    cairo_fill(cr);
    // Starts at the middle of the cap's top edge, since the cap spans 0.45 r to 0.85 r. The curve
    // ends where the spark is centred, so move those two points together.
    cairo_move_to(cr, cx + r * 0.65, cy - r * 1.05);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.4, cx + r * 1.1, cy - r * 1.2, cx + r * 1.15, cy - r * 1.45);
    setColour(cr, hex(0xc0a070));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    radialBlob(cr, cx + r * 1.15, cy - r * 1.45, r * 0.3, hex(0xffffa0), 1.0, hex(0xff6000), 0.0);
}

} // namespace

// Top HUD bar: the hit-point strip at (108, 104) and score at (390, 103) on the top band,
// rockets and lives on a box at the right that reaches down to y 20 (bar coordinates, y up).
void drawHudBar(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // The outline is one polygon: the band's lower edge is at h - 76 on the left, then slants down
    // between w - 190 and w - 176 to the box's lower edge at h - 16.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h - 16);
    cairo_line_to(cr, w - 176, h - 16);
    cairo_line_to(cr, w - 190, h - 76);
    cairo_line_to(cr, 0, h - 76);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, hex(0x24405e), 0, h, hex(0x0a1626), 0.88, true);
    outline(cr, hex(0x6aa0d0), 2);
    cairo_new_path(cr);
    // Bar coordinates count upwards and cairo counts downwards, so y 104 becomes h - 104; taking
    // off 10 more, half the trough's height of 20, centres it on that line. The score box does the
    // same with 103.
    roundedRect(cr, 104, h - 104 - 10, 198, 20, 6); // trough of the hit-point bar
    setColour(cr, hex(0x06101a));
    cairo_fill(cr);
    drawTextFit(cr, "HP", 86, h - 104, 30, 16, {.fill = hex(0xff6060), .stroke = hex(0x200000), .strokeWidth = 2});
    roundedRect(cr, 385, h - 103 - 10, 90, 20, 5);
    setColour(cr, hex(0x06101a), 0.8);
    cairo_fill(cr);
}

void drawHpFill(const DrawContext& c) {
    roundedRect(c.cr, 0, 0, c.w, c.h, c.h / 2);
    fillLinear(c.cr, 0, 0, hex(0x90ff80), 0, c.h, hex(0x20a020), 1.0);
    // A pale gloss over roughly the upper third, painted after the gradient so it lies on top, and
    // inset so the green still shows round it.
    roundedRect(c.cr, 3, 2, c.w - 6, c.h * 0.35, c.h * 0.2);
    setColour(c.cr, {1, 1, 1}, 0.45);
    cairo_fill(c.cr);
}

void drawIconRocket(const DrawContext& c) {
    cairo_t* cr = c.cr;
    // Translating before rotating keeps the pivot at the middle; the other way round, the offset
    // would be rotated too. The parts below are in fixed units about that pivot, so they do not
    // grow with c.w. The nose at (0, -12) lands about 8.5 right of and 8.5 above the middle.
    cairo_translate(cr, c.w / 2, c.h / 2);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -3, -9, 6, 16, 2);
    setColour(cr, hex(0xf0f0f0));
    cairo_fill(cr);
    polygon(cr, {-3, -9, 0, -12, 3, -9});
    polygon(cr, {-3, 3, -7, 9, -3, 7});
    polygon(cr, {3, 3, 7, 9, 3, 7});
    setColour(cr, hex(0xe03030));
    cairo_fill(cr);
    radialBlob(cr, 0, 10, 4, hex(0xffff80), 1, hex(0xff6000), 0);
}

void drawIconPlane(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // Runs from the nose down the right side, round the tail and back up the left. The sides
    // mirror each other about w / 2, so a change to 0.58 on one needs the matching change to 0.42
    // on the other.
    polygon(cr, {w / 2, 1, w * 0.58, h * 0.35, w - 1, h * 0.55, w - 1, h * 0.65, w * 0.58, h * 0.6, w * 0.56, h * 0.82,
                 w * 0.72, h * 0.92, w * 0.72, h - 1, w / 2, h * 0.94, w * 0.28, h - 1, w * 0.28, h * 0.92, w * 0.44,
                 h * 0.82, w * 0.42, h * 0.6, 1, h * 0.65, 1, h * 0.55, w * 0.42, h * 0.35});
    fillLinear(cr, 0, 0, hex(0xd0e8ff), w, h, hex(0x4a80c0), 1.0, true);
    outline(cr, kFrame, 1);
    cairo_new_path(cr);
}

void drawPauseButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, kSteel, c.variant == 1);
    setColour(cr, hex(0xffffff));
    // The bars cover 0.32 to 0.44 and 0.56 to 0.68 of the width, which centres the pair with a gap
    // as wide as one bar.
    roundedRect(cr, c.w * 0.32, c.h * 0.28, c.w * 0.12, c.h * 0.44, 2);
    roundedRect(cr, c.w * 0.56, c.h * 0.28, c.w * 0.12, c.h * 0.44, 2);
    cairo_fill(cr);
}

void drawPausePanel(const DrawContext& c) {
    panel(c.cr, 0, 0, c.w, c.h, 16, hex(0x1a2c44), hex(0x08101c), hex(0x6aa0d0), 0.85);
}

void drawBombButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, hex(0x8a2a2a), false);
    bombShape(cr, c.w * 0.46, c.h * 0.56, c.w * 0.22, hex(0x3a4a6a));
}

void drawBossBarFrame(const DrawContext& c) {
    roundedRect(c.cr, 1, 1, c.w - 2, c.h - 2, c.h / 2);
    setColour(c.cr, hex(0x140606), 0.85);
    // The preserving fill keeps the path alive for the outline; plain cairo_fill would clear it
    // and leave nothing to stroke.
    cairo_fill_preserve(c.cr);
    outline(c.cr, hex(0xd0a040), 2);
    cairo_new_path(c.cr);
}

void drawBossBarFill(const DrawContext& c) {
    // Inset by 3 where the frame is inset by 1, so at equal sizes the frame's rim stays visible
    // round the fill.
    roundedRect(c.cr, 3, 3, c.w - 6, c.h - 6, (c.h - 6) / 2);
    fillLinear(c.cr, 0, 0, hex(0xff7050), 0, c.h, hex(0xa01010), 1.0);
}

void drawBossBarTitle(const DrawContext& c) {
    roundedRect(c.cr, 1, 1, c.w - 2, c.h - 2, 5);
    setColour(c.cr, hex(0x600a0a));
    cairo_fill(c.cr);
    drawTextFit(c.cr, "BOSS", c.w / 2, c.h / 2, c.w - 6, c.h - 6, {.fill = hex(0xffe060)});
}

void drawWarning(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 2, 2, c.w - 4, c.h - 4, 10);
    setColour(cr, hex(0x400000), 0.75);
    cairo_fill_preserve(cr);
    outline(cr, hex(0xff3020), 3);
    cairo_new_path(cr);
    for (double x : {24.0, c.w - 24}) {
        // Each triangle reaches 14 either side of x, so the left one covers 10 to 38. The text
        // below is limited to c.w - 110, or 55 free at each end, which keeps it clear of both.
        polygon(cr, {x, 14, x + 14, c.h - 14, x - 14, c.h - 14});
        setColour(cr, hex(0xffd020));
        cairo_fill(cr);
        drawTextFit(cr, "!", x, c.h / 2 + 6, 10, 26, {.fill = hex(0x200000)});
    }
    drawTextFit(cr, c.text, c.w / 2, c.h / 2, c.w - 110, c.h - 22,
                captionStyle(c, hex(0xff4030), hex(0xffffff), 2));
}

void drawWarnFrame(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double edge = 26;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_rectangle(cr, edge, edge, c.w - 2 * edge, c.h - 2 * edge);
    // Both rectangles run in the same direction, so the winding rule would fill the middle as
    // well. Even-odd counts two crossings there and leaves it open, giving a border 26 wide. The
    // default rule is put back afterwards because the setting persists in the context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, hex(0xff0000), 0.35);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, edge, edge, c.w - 2 * edge, c.h - 2 * edge, 12);
    setColour(cr, hex(0xff4020), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawTitleBanner(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const bool lost = c.variant == 1;
    // The ribbon is drawn across the full width first, and the plate then covers it from 24 to c.w
    // - 24, leaving just the notched ends in view. The notches go 18 deep, so they stop short of
    // the plate.
    polygon(cr, {0, c.h * 0.2, 18, c.h * 0.5, 0, c.h * 0.8, c.w, c.h * 0.8, c.w - 18, c.h * 0.5, c.w, c.h * 0.2});
    setColour(cr, lost ? hex(0x501010) : hex(0x104a20));
    cairo_fill(cr);
    roundedRect(cr, 24, 3, c.w - 48, c.h - 6, 10);
    Rgb base = lost ? hex(0xa02020) : hex(0x20a040);
    fillLinear(cr, 0, 0, shade(base, 1.4), 0, c.h, shade(base, 0.6), 1.0, true);
    outline(cr, kGold, 2.5);
    cairo_new_path(cr);
    drawTextFit(cr, c.text, c.w / 2, c.h / 2, c.w - 70, c.h - 14, captionStyle(c, hex(0xffffff), hex(0x200808), 3));
}

void drawCaption(const DrawContext& c) {
    switch (c.variant) {
    case CaptionGold:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 4, c.h - 2, captionStyle(c, kGold, hex(0x402000), 2.5));
        break;
    // The braces are required: fill is initialised inside this case, and a jump to a later label
    // may not cross that in the same scope.
    case CaptionPraise: {
        // Praise words in warm colours, power-up labels in cool ones.
        Rgb fill = c.frame < 4 ? mix(hex(0xffe040), hex(0xff6020), c.frame / 3.0) : hex(0x80f0ff);
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 6, c.h - 4, captionStyle(c, fill, hex(0x101830), 3));
        break;
    }
    case CaptionLabel:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 2, c.h - 2, captionStyle(c, hex(0xffffff), {}, 0));
        break;
    default:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 4, c.h - 2, captionStyle(c, hex(0xffffff), hex(0x10243c), 2.5));
        break;
    }
}

void drawDialog(const DrawContext& c) {
    cairo_t* cr = c.cr;
    panel(cr, 0, 0, c.w, c.h, 18, hex(0x22405e), hex(0x0c1828), hex(0x8ac0f0), 0.95);
    // The recess runs from 44 down to c.h - 14. The ribbon below occupies 6 to 38, so it sits
    // above the recess without touching it.
    roundedRect(cr, 12, 44, c.w - 24, c.h - 58, 10);
    setColour(cr, hex(0x06101c), 0.55);
    cairo_fill(cr);
    if (c.variant == 1) { // the sign-in dialog carries a ribbon under its title
        roundedRect(cr, c.w * 0.2, 6, c.w * 0.6, 32, 8);
        fillLinear(cr, 0, 6, hex(0xe04040), 0, 38, hex(0x801818), 1.0);
    }
}

void drawStar(const DrawContext& c) { starShape(c.cr, c.w, c.h); }

void drawButtonPlate(const DrawContext& c) {
    static const uint32_t colours[4] = {0x2a6ab0, 0x2a9a40, 0xe07a18, 0x6a6a70};
    // The variant packs two choices, with the colour in the tens and the state in the units: 21
    // means colour 2, orange, in state 1, darkened with a gold border. Colours past 3 wrap round,
    // so 40 gives colour 0 again.
    const int colour = c.variant / 10, state = c.variant % 10;
    Rgb base = hex(colours[colour % 4]);
    if (state == 1) base = shade(base, 0.75);
    panel(c.cr, 0, 0, c.w, c.h, c.h * 0.35, shade(base, 1.35), shade(base, 0.6), state == 1 ? kGold : kFrame);
    if (state == 2) {
        // Uses the same corner radius as the panel, so the grey veil of state 2 covers the plate
        // and nothing beyond its corners.
        roundedRect(c.cr, 0, 0, c.w, c.h, c.h * 0.35);
        setColour(c.cr, hex(0x202020), 0.4);
        cairo_fill(c.cr);
    }
}

void drawCloseButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, hex(0xc03030), c.variant == 1);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, hex(0xffffff));
    // Both axes use these two values, taken from c.w, so the cross is centred when c.w and c.h are
    // equal. At 50 the strokes run between 16 and 34.
    const double a = c.w * 0.32, b = c.w * 0.68;
    cairo_move_to(cr, a, a);
    cairo_line_to(cr, b, b);
    cairo_move_to(cr, b, a);
    cairo_line_to(cr, a, b);
    cairo_stroke(cr);
}

void drawTopBar(const DrawContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h - 6);
    fillLinear(cr, 0, 0, hex(0x2a4a70), 0, c.h, hex(0x0a1628), 0.92);
    // The line covers c.h - 8 to c.h - 5, overlapping the last 2 units of the band and hiding its
    // lower edge. It has to be painted after the band for that.
    cairo_rectangle(cr, 0, c.h - 8, c.w, 3);
    setColour(cr, hex(0x8ac0f0));
    cairo_fill(cr);
}

void drawBombIcon(const DrawContext& c) { bombShape(c.cr, c.w * 0.45, c.h * 0.58, c.w * 0.3, hex(0x3060c0)); }

void drawGearButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, kSteel, c.variant == 1);
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.3;
    starPath(cr, cx, cy, r, r * 0.72, 8, 0);
    setColour(cr, hex(0xe0e8f0));
    cairo_fill(cr);
    // The hub is painted in the button's own base colour, so it reads as a hole through the gear.
    cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * kPi);
    setColour(cr, kSteel);
    cairo_fill(cr);
}

void drawTick(const DrawContext& c) {
    cairo_t* cr = c.cr;
    cairo_move_to(cr, c.w * 0.18, c.h * 0.52);
    cairo_line_to(cr, c.w * 0.42, c.h * 0.78);
    cairo_line_to(cr, c.w * 0.84, c.h * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, hex(0x103010));
    cairo_set_line_width(cr, 8);
    // One path is stroked twice: dark at 8, then green at 5, which leaves a dark edge of 1.5 on
    // each side. In the opposite order the dark stroke would bury the green one.
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x60ff60));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void drawTickFrame(const DrawContext& c) {
    roundedRect(c.cr, 2, 2, c.w - 4, c.h - 4, 6);
    setColour(c.cr, hex(0x06101c), 0.8);
    cairo_fill_preserve(c.cr);
    outline(c.cr, hex(0x8ac0f0), 2);
    cairo_new_path(c.cr);
}

void drawPanel(const DrawContext& c) {
    panel(c.cr, 0, 0, c.w, c.h, 14, hex(0x1a3450), hex(0x08121e), hex(0x5a8ab8), 0.8);
}

void drawBarTrack(const DrawContext& c) {
    roundedRect(c.cr, 0, 0, c.w, c.h, c.h / 2);
    setColour(c.cr, hex(0x06101a));
    cairo_fill_preserve(c.cr);
    outline(c.cr, hex(0x3a5a7a), 1.5);
    cairo_new_path(c.cr);
}

void drawBarFill(const DrawContext& c) {
    const bool cap = c.variant == 1;
    roundedRect(c.cr, 2, 2, c.w - 4, c.h - 4, (c.h - 4) / 2);
    // Variant 1 swaps blue for gold and passes 0.7 where blue passes 1.0.
    fillLinear(c.cr, 0, 0, cap ? hex(0xfff080) : hex(0x80d0ff), 0, c.h, cap ? hex(0xc08a00) : hex(0x1a60c0),
               cap ? 0.7 : 1.0);
}

void drawBarCap(const DrawContext& c) {
    roundedRect(c.cr, 0, 0, c.w, c.h, 3);
    // The gradient runs from left to right here, with both y values at 0, unlike the vertical ones
    // on the track's fills.
    fillLinear(c.cr, 0, 0, hex(0xe0e8f0), c.w, 0, hex(0x6a7a8a), 1.0);
}

void drawAttributeIcon(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
    setColour(cr, hex(0x0a1a2c));
    cairo_fill_preserve(cr);
    outline(cr, hex(0x8ac0f0), 1.5);
    cairo_new_path(cr);
    switch (c.variant) {
    case 0: // armour: a shield
        // The two curves mirror each other about w / 2 and meet at the bottom tip; the second ends
        // at the starting corner, which closes the shield.
        cairo_move_to(cr, w * 0.22, h * 0.22);
        cairo_line_to(cr, w * 0.78, h * 0.22);
        cairo_curve_to(cr, w * 0.78, h * 0.6, w * 0.6, h * 0.72, w * 0.5, h * 0.84);
        cairo_curve_to(cr, w * 0.4, h * 0.72, w * 0.22, h * 0.6, w * 0.22, h * 0.22);
        fillLinear(cr, 0, 0, hex(0xb0e0ff), w, h, hex(0x2a6ab0), 1.0);
        break;
    case 1: // firepower: three bullets
        for (int i = 0; i < 3; ++i) {
            // Steps of 0.2 with a width of 0.14 put the bullets at 0.22, 0.42 and 0.62, with gaps
            // of 0.06 between them.
            roundedRect(cr, w * (0.22 + 0.2 * i), h * 0.25, w * 0.14, h * 0.52, w * 0.07);
            fillLinear(cr, 0, h * 0.25, hex(0xfff080), 0, h * 0.8, hex(0xc07a10), 1.0);
        }
        break;
    default: // special weapon: a star burst
        starPath(cr, w / 2, h / 2, w * 0.36, w * 0.16, 6);
        fillLinear(cr, 0, 0, hex(0xffc0ff), w, h, hex(0xa030c0), 1.0);
        break;
    }
}

void drawArrow(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    polygon(cr, {w * 0.15, h * 0.1, w * 0.9, h * 0.5, w * 0.15, h * 0.9, w * 0.32, h * 0.5});
    Rgb top = c.variant == 2 ? hex(0x8a8a8a) : c.variant == 1 ? hex(0xfff080) : hex(0x9ad8ff);
    Rgb bottom = c.variant == 2 ? hex(0x4a4a4a) : c.variant == 1 ? hex(0xd08a00) : hex(0x2a6ab0);
    fillLinear(cr, 0, 0, top, 0, h, bottom, c.variant == 2 ? 0.6 : 1.0, true);
    outline(cr, kFrame, 2);
    cairo_new_path(cr);
}

void drawPlusButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, hex(0x2a9a40), c.variant == 1);
    setColour(cr, hex(0xffffff));
    // The two bars cross in the middle. They run in the same direction, so the default winding
    // rule fills the overlap solid; under even-odd it would become a hole.
    cairo_rectangle(cr, c.w * 0.42, c.h * 0.22, c.w * 0.16, c.h * 0.56);
    cairo_rectangle(cr, c.w * 0.22, c.h * 0.42, c.w * 0.56, c.h * 0.16);
    cairo_fill(cr);
}

void drawLock(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // With y pointing down, pi to 2 pi passes over the top, from the left end of the shackle to
    // the right. The line then drops the right leg, and the separate move adds the left one. Both
    // legs end at 0.5 of the height, below the body's top at 0.46, so the body painted later hides
    // their ends.
    cairo_arc(cr, w / 2, h * 0.38, w * 0.28, kPi, 2 * kPi);
    cairo_line_to(cr, w * 0.78, h * 0.5);
    cairo_move_to(cr, w * 0.22, h * 0.5);
    cairo_line_to(cr, w * 0.22, h * 0.38);
    setColour(cr, hex(0xc0c8d0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, w * 0.08, h * 0.46, w * 0.84, h * 0.5, 4);
    fillLinear(cr, 0, h * 0.46, hex(0xffe080), 0, h, hex(0xb07810), 1.0, true);
    outline(cr, hex(0x402800), 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.68, w * 0.1, 0, 2 * kPi);
    setColour(cr, hex(0x402800));
    cairo_fill(cr);
}

void drawMissionBar(const DrawContext& c) {
    static const uint32_t fills[3] = {0x1c3650, 0x2a70b8, 0xd06a10};
    const Rgb base = hex(fills[c.variant % 3]);
    panel(c.cr, 2, 2, c.w - 4, c.h - 4, 14, shade(base, 1.3), shade(base, 0.6),
          c.variant == 0 ? hex(0x4a7aa8) : kGold, 0.95);
    if (c.variant == 2) { // the haunted level's bar: pumpkins at both ends
        for (double x : {30.0, c.w - 30}) {
            radialBlob(c.cr, x, c.h / 2, 14, hex(0xffb040), 1.0, hex(0xc05000), 1.0);
            // The eyes are mirrored about x, so the same offsets serve both pumpkins, whose
            // centres lie 30 in from each end.
            polygon(c.cr, {x - 6, c.h / 2 - 2, x - 2, c.h / 2 - 7, x - 1, c.h / 2});
            polygon(c.cr, {x + 6, c.h / 2 - 2, x + 2, c.h / 2 - 7, x + 1, c.h / 2});
            setColour(c.cr, hex(0x301000));
            cairo_fill(c.cr);
        }
    }
}

void drawBackButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    panel(cr, 0, 0, c.w, c.h, 12, c.variant == 1 ? hex(0x1a4a80) : hex(0x3a7ac0), hex(0x102a4a),
          c.variant == 1 ? kGold : kFrame);
    // An arrow pointing left: the head spans 0.2 to 0.5 of the width and the shaft 0.5 to 0.8,
    // with the points mirrored about c.h / 2.
    polygon(cr, {c.w * 0.2, c.h / 2, c.w * 0.5, c.h * 0.2, c.w * 0.5, c.h * 0.38, c.w * 0.8, c.h * 0.38, c.w * 0.8,
                 c.h * 0.62, c.w * 0.5, c.h * 0.62, c.w * 0.5, c.h * 0.8});
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
}

void drawCard(const DrawContext& c) {
    const bool on = c.variant == 1;
    panel(c.cr, 0, 0, c.w, c.h, 10, on ? hex(0x3a8ad0) : hex(0x2a3a4e), on ? hex(0x143a66) : hex(0x121c28),
          on ? kGold : hex(0x4a6a8a));
    // The darkened area starts at 30 and ends 6 above the bottom edge, leaving a strip along the
    // top in the panel's own colours.
    roundedRect(c.cr, 6, 30, c.w - 12, c.h - 36, 6);
    setColour(c.cr, hex(0x000000), 0.3);
    cairo_fill(c.cr);
}

} // namespace artgen
