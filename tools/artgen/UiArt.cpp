#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

const Rgb kFrame = hex(0x0c1c30);
const Rgb kSteel = hex(0x2a4a6c);
const Rgb kGold = hex(0xffd040);

TextStyle captionStyle(const DrawContext& c, Rgb fill, Rgb stroke, double strokeWidth) {
    return captionText(c.lang, fill, stroke, strokeWidth);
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

// A title ribbon centred on (cx, cy): a gold-edged band with folded tails; the caption of the
// picture, if any, on it.
void ribbon(const DrawContext& c, double cx, double cy, double w, double h) {
    cairo_t* cr = c.cr;
    const double x = cx - w / 2, y = cy - h / 2, tail = h * 0.45;
    for (double side : {-1.0, 1.0}) {
        const double edge = side < 0 ? x + 6 : x + w - 6;
        polygon(cr, {edge, y + 8, edge + side * (tail + 10), y + 8, edge + side * 10, y + h / 2 + 4,
                     edge + side * (tail + 10), y + h, edge, y + h});
        setColour(cr, hex(0x5a0e0e));
        cairo_fill(cr);
    }
    roundedRect(cr, x, y, w, h - 4, 8);
    fillLinear(cr, 0, y, hex(0xb42828), 0, y + h, hex(0x6a1010), 1.0, true);
    outline(cr, kGold, 2);
    cairo_new_path(cr);
    if (c.text) drawTextFit(cr, c.text, cx, cy - 2, w - 24, h - 14, captionStyle(c, hex(0xffffff), hex(0x300808), 2.5));
}

// Back wall with arched ribs, a spotlight cone and a lit round platform under the plane, and a
// dark plate behind the plane's name (a page's extra text, row 254, sits on the dark wall).
void hangarStage(cairo_t* cr, double w, double h) {
    constexpr double kPlaneRow = 148, kNameRow = 217;
    roundedRect(cr, 0, 0, w, h + 20, 18);
    fillLinear(cr, 0, 0, hex(0x16283c), 0, h, hex(0x0a121c), 1.0, true);
    outline(cr, hex(0x3a5a7a), 2);
    cairo_new_path(cr);
    cairo_save(cr);
    roundedRect(cr, 2, 2, w - 4, h + 16, 16);
    cairo_clip(cr);
    for (int i = 1; i < 8; ++i) { // ribs of the hangar roof
        const double x = w * i / 8.0;
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + (x - w / 2) * 0.1, h * 0.3, x + (x - w / 2) * 0.25, h * 0.6, x + (x - w / 2) * 0.35, h);
        setColour(cr, hex(0x2a4460), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Spotlight: a cone from the roof onto the platform.
    polygon(cr, {w / 2 - 30, 0, w / 2 + 30, 0, w / 2 + 150, kPlaneRow + 50, w / 2 - 150, kPlaneRow + 50});
    cairo_pattern_t* cone = cairo_pattern_create_linear(0, 0, 0, kPlaneRow + 50);
    cairo_pattern_add_color_stop_rgba(cone, 0, 1, 0.96, 0.85, 0.32);
    cairo_pattern_add_color_stop_rgba(cone, 1, 1, 0.96, 0.85, 0.06);
    cairo_set_source(cr, cone);
    cairo_fill(cr);
    cairo_pattern_destroy(cone);
    radialBlob(cr, w / 2, kPlaneRow, 120, hex(0xfff4d8), 0.28, hex(0x6090c0), 0.0);
    // The platform, seen from above and in front.
    cairo_save(cr);
    cairo_translate(cr, w / 2, kPlaneRow + 28);
    cairo_scale(cr, 1, 0.24);
    cairo_arc(cr, 0, 0, 140, 0, 2 * kPi);
    fillLinear(cr, 0, -140, hex(0x5a7a9a), 0, 140, hex(0x1a2a3c), 1.0, true);
    cairo_restore(cr);
    outline(cr, hex(0x9ad0ff), 1.5);
    cairo_new_path(cr);
    cairo_restore(cr);
    roundedRect(cr, w / 2 - 100, kNameRow - 15, 200, 30, 10);
    setColour(cr, hex(0x040a12), 0.85);
    cairo_fill_preserve(cr);
    outline(cr, hex(0x2a4a6c), 1);
    cairo_new_path(cr);
}

} // namespace

// Top HUD bar, opaque. Picture rows run down from the window's top edge (row = 800 - y). A band
// across the top holds the pause button, the hit points and the score; a box at the right
// holds the rockets and steps down once more for the lives, so the boss bar below the band
// (up to row 94, x 58-338) and the banners below row 108 keep clear of every counter.
void drawHudBar(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w;
    constexpr double kBand = 52, kRocketBox = 75, kLivesBox = 108;
    constexpr double kRocketLeft = 300, kLivesLeft = 346;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, kLivesBox);
    cairo_line_to(cr, kLivesLeft + 10, kLivesBox);
    cairo_line_to(cr, kLivesLeft, kLivesBox - 10);
    cairo_line_to(cr, kLivesLeft, kRocketBox);
    cairo_line_to(cr, kRocketLeft + 12, kRocketBox);
    cairo_line_to(cr, kRocketLeft, kRocketBox - 12);
    cairo_line_to(cr, kRocketLeft - 14, kBand);
    cairo_line_to(cr, 0, kBand);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, hex(0x1e3450), 0, kLivesBox, hex(0x0a1626), 1.0, true);
    outline(cr, hex(0x6aa0d0), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kBand - 3);
    cairo_line_to(cr, kRocketLeft - 16, kBand - 3);
    setColour(cr, hex(0x2a4a6c));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, 104, 14, 198, 20, 6); // trough of the hit-point bar
    setColour(cr, hex(0x040a12));
    cairo_fill(cr);
    // "HP" between the pause button (to x 86) and the trough (from x 104), in Latin letters on
    // both sheets, so the bar is one picture in both languages.
    drawTextFit(cr, "HP", 95, 24, 17, 13, captionText(Lang::English, hex(0xff8080), hex(0x200000), 1.5));
    roundedRect(cr, 385, 15, 90, 20, 5); // well of the score
    setColour(cr, hex(0x040a12));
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

// The whole window: the battle dimmed, a panel round the two menu texts (window y 432 and 368,
// picture rows 368 and 432) under a title ribbon.
void drawPausePanel(const DrawContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    setColour(cr, hex(0x02060c), 0.6);
    cairo_fill(cr);
    const double pw = 300, ph = 200, px = (c.w - pw) / 2, py = c.h / 2 - ph / 2 - 12;
    panel(cr, px, py, pw, ph, 16, hex(0x1c3452), hex(0x0a1626), hex(0x8ac0f0));
    for (double row : {368.0, 432.0}) {
        roundedRect(cr, px + 30, row - 22, pw - 60, 44, 12);
        setColour(cr, hex(0x040a12), 0.7);
        cairo_fill(cr);
    }
    ribbon(c, c.w / 2, py, 220, 40);
}

void drawBombButton(const DrawContext& c) {
    cairo_t* cr = c.cr;
    roundButton(cr, c.w, c.h, hex(0x8a2a2a), false);
    bombShape(cr, c.w * 0.46, c.h * 0.56, c.w * 0.22, hex(0x3a4a6a));
}

void drawBossBarFrame(const DrawContext& c) {
    roundedRect(c.cr, 1, 1, c.w - 2, c.h - 2, c.h / 2);
    setColour(c.cr, hex(0x140606));
    cairo_fill_preserve(c.cr);
    outline(c.cr, hex(0xd0a040), 1.5);
    cairo_new_path(c.cr);
}

void drawBossBarFill(const DrawContext& c) {
    roundedRect(c.cr, 2.5, 2.5, c.w - 5, c.h - 5, (c.h - 5) / 2);
    fillLinear(c.cr, 0, 0, hex(0xff7050), 0, c.h, hex(0xa01010), 1.0);
}

void drawBossBarTitle(const DrawContext& c) {
    roundedRect(c.cr, 1, 1, c.w - 2, c.h - 2, 5);
    setColour(c.cr, hex(0x600a0a));
    cairo_fill_preserve(c.cr);
    outline(c.cr, hex(0xd0a040), 1.5);
    cairo_new_path(c.cr);
    drawTextFit(c.cr, "BOSS", c.w / 2, c.h / 2, c.w - 8, c.h - 4, captionText(Lang::English, hex(0xffe060)));
}

// Hazard stripes above and below the word; the picture is tall enough that, centred 1.5 of its
// height below the top, it ends under the HUD.
void drawWarning(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double stripe = 16;
    roundedRect(cr, 2, 2, c.w - 4, c.h - 4, 12);
    setColour(cr, hex(0x2a0000), 0.85);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (double y : {2.0, c.h - 2 - stripe}) {
        cairo_rectangle(cr, 0, y, c.w, stripe);
        setColour(cr, hex(0xffc020));
        cairo_fill(cr);
        for (double x = -stripe; x < c.w + stripe; x += 2 * stripe) {
            polygon(cr, {x, y + stripe, x + stripe, y, x + 2 * stripe, y, x + stripe, y + stripe});
            setColour(cr, hex(0x201000));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    roundedRect(cr, 2, 2, c.w - 4, c.h - 4, 12);
    outline(cr, hex(0xff3020), 3);
    cairo_new_path(cr);
    for (double x : {36.0, c.w - 36}) {
        polygon(cr, {x, c.h / 2 - 18, x + 18, c.h / 2 + 14, x - 18, c.h / 2 + 14});
        setColour(cr, hex(0xffd020));
        cairo_fill(cr);
        drawTextFit(cr, "!", x, c.h / 2 + 3, 10, 22, captionStyle(c, hex(0x200000), {}, 0));
    }
    drawTextFit(cr, c.text, c.w / 2, c.h / 2, c.w - 120, c.h - 2 * stripe - 16,
                captionStyle(c, hex(0xff5040), hex(0xffffff), 2.5));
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

// A band at most 56 high across the middle of its picture: a taller picture (the won banner)
// only sits lower under the HUD in battle.
void drawTitleBanner(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const bool lost = c.variant == 1;
    const double band = std::min(c.h, 56.0), top = (c.h - band) / 2;
    polygon(cr, {0, top + band * 0.2, 18, top + band * 0.5, 0, top + band * 0.8, c.w, top + band * 0.8, c.w - 18,
                 top + band * 0.5, c.w, top + band * 0.2});
    setColour(cr, lost ? hex(0x501010) : hex(0x104a20));
    cairo_fill(cr);
    roundedRect(cr, 24, top + 3, c.w - 48, band - 6, 10);
    Rgb base = lost ? hex(0x8a1818) : hex(0x187a30);
    fillLinear(cr, 0, top, shade(base, 1.2), 0, top + band, shade(base, 0.7), 1.0, true);
    outline(cr, kGold, 2.5);
    cairo_new_path(cr);
    drawTextFit(cr, c.text, c.w / 2, c.h / 2, c.w - 70, band - 16, captionStyle(c, hex(0xffffff), hex(0x200808), 3));
}

// Button captions are white on the plates they sit on (the labels beside them are white Arial
// too); gold marks a pressed or highlighted caption.
void drawCaption(const DrawContext& c) {
    switch (c.variant) {
    case CaptionGold:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 4, c.h - 2, captionStyle(c, kGold, hex(0x3a1e00), 2.5));
        break;
    case CaptionPraise: {
        // Praise words in warm colours, power-up labels in cool ones.
        Rgb fill = c.frame < 4 ? mix(hex(0xffe040), hex(0xff7030), c.frame / 3.0) : hex(0x80f0ff);
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 8, c.h - 6, captionStyle(c, fill, hex(0x101830), 3.5));
        break;
    }
    case CaptionLabel:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 2, c.h - 2, captionStyle(c, hex(0xffffff), {}, 0));
        break;
    default:
        drawTextFit(c.cr, c.text, c.w / 2, c.h / 2, c.w - 4, c.h - 2, captionStyle(c, hex(0xffffff), hex(0x0a1a2c), 2));
        break;
    }
}

// Dialogs: a panel with a title ribbon on its top edge, where the dialogs' titles sit (about 22
// points below the top), and a sunken well for the content.
void drawDialog(const DrawContext& c) {
    cairo_t* cr = c.cr;
    panel(cr, 0, 0, c.w, c.h, 18, hex(0x1e3a58), hex(0x0c1828), hex(0x8ac0f0));
    roundedRect(cr, 14, 50, c.w - 28, c.h - 64, 12);
    setColour(cr, hex(0x050c16), 0.6);
    cairo_fill_preserve(cr);
    outline(cr, hex(0x2a4a6c), 1);
    cairo_new_path(cr);
    const DrawContext plain{cr, c.w, c.h, 0, 1, 0, c.lang, nullptr, c.seed};
    ribbon(plain, c.w / 2, 24, c.w * 0.56, 38);
}

void drawStar(const DrawContext& c) { starShape(c.cr, c.w, c.h); }

// Plate colours dark enough for white captions at 4.5:1 or better.
void drawButtonPlate(const DrawContext& c) {
    static const uint32_t colours[4] = {0x24588f, 0x1e6a30, 0x8a4608, 0x5a5a60};
    const int colour = c.variant / 10, state = c.variant % 10;
    Rgb base = hex(colours[colour % 4]);
    if (state == 1) base = shade(base, 0.8);
    panel(c.cr, 0, 0, c.w, c.h, c.h * 0.35, shade(base, 1.15), shade(base, 0.75), state == 1 ? kGold : kFrame);
    if (state == 2) {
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
    fillLinear(cr, 0, 0, hex(0x1e3a5a), 0, c.h, hex(0x0a1628), 1.0);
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

// The hangar: a lit stage for the show plane over the attribute panel. Picture rows run down
// from the top at panel y 588: the plane flies at row 148, its name at 217 (a page's extra
// text at 254), the attribute rows at 344, 384 and 424. A short picture keeps only the panel.
void drawPanel(const DrawContext& c) {
    cairo_t* cr = c.cr;
    constexpr double kPanelH = 150;
    const double stage = c.h - kPanelH;
    if (stage > 0) hangarStage(cr, c.w, stage);
    panel(cr, 0, stage, c.w, kPanelH, 14, hex(0x1a3450), hex(0x08121e), hex(0x5a8ab8));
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

// Bars dark enough for the mission titles (119, 200, 231) and white subtitles at 4.5:1 or better.
// A bar is one step of the wheel high and opaque to its edges, so the wheel hides what lies
// behind it.
void drawMissionBar(const DrawContext& c) {
    static const uint32_t fills[3] = {0x15283c, 0x123a66, 0x5a2a08};
    const Rgb base = hex(fills[c.variant % 3]);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    setColour(c.cr, hex(0x060c14));
    cairo_fill(c.cr);
    panel(c.cr, 2, 2, c.w - 4, c.h - 4, 14, shade(base, 1.1), shade(base, 0.7),
          c.variant == 0 ? hex(0x3a6a98) : kGold);
    if (c.variant == 2) { // the haunted level's bar: pumpkins at both ends
        for (double x : {30.0, c.w - 30}) {
            radialBlob(c.cr, x, c.h / 2, 14, hex(0xffb040), 1.0, hex(0xc05000), 1.0);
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

// Sign-in cards: the day caption (white, or (28, 218, 255) on the highlighted card) sits on the
// top strip, the count (white, or (249, 189, 47)) in the lower corner.
void drawCard(const DrawContext& c) {
    const bool on = c.variant == 1;
    panel(c.cr, 0, 0, c.w, c.h, 10, on ? hex(0x143a66) : hex(0x263446), on ? hex(0x0c2240) : hex(0x121c28),
          on ? kGold : hex(0x4a6a8a));
    roundedRect(c.cr, 6, 30, c.w - 12, c.h - 36, 6);
    setColour(c.cr, hex(0x000000), 0.35);
    cairo_fill(c.cr);
}

} // namespace artgen
