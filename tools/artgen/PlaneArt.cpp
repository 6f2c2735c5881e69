#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

enum class Frame { Jet, Prop, TwinBoom, Delta, Heavy, FlyingWing };

// A top-down aircraft, in fractions of the picture (span of w, lengths of h).
struct PlaneStyle {
    Frame frame;
    double span, length, bodyW;
    double wingY, wingChord, sweep, tipChord; // wingY from the centre, forward negative
    double tailY, tailSpan, tailChord;
    uint32_t body, accent, marking;
    int engines; // nacelles on the wings
};

// Player sets 1..8.
constexpr PlaneStyle kPlayerStyles[8] = {
    {Frame::Jet, 0.96, 0.92, 0.20, 0.02, 0.26, 0.16, 0.45, 0.38, 0.46, 0.12, 0x9fb4cc, 0x2f6fd0, 0x2f6fd0, 0},
    {Frame::Prop, 0.98, 0.86, 0.18, -0.04, 0.22, 0.02, 0.70, 0.36, 0.40, 0.12, 0x6f9a4a, 0xe0c040, 0xffffff, 0},
    {Frame::TwinBoom, 0.98, 0.86, 0.16, -0.04, 0.20, 0.00, 0.80, 0.40, 0.44, 0.08, 0xc23a2e, 0xf2f2f2, 0xf2f2f2, 2},
    {Frame::Delta, 0.90, 0.94, 0.18, 0.10, 0.50, 0.30, 0.10, 0.40, 0.00, 0.00, 0xe3b62c, 0x8a4b12, 0x8a4b12, 0},
    {Frame::Heavy, 0.98, 0.86, 0.24, -0.02, 0.24, 0.04, 0.60, 0.38, 0.50, 0.12, 0x707a48, 0xd8d0a0, 0xd83030, 2},
    {Frame::Jet, 0.98, 0.94, 0.24, 0.04, 0.30, 0.20, 0.40, 0.38, 0.54, 0.14, 0x4a5260, 0xff9a2a, 0xff9a2a, 2},
    {Frame::Jet, 0.94, 0.92, 0.18, 0.02, 0.26, 0.18, 0.40, 0.38, 0.44, 0.12, 0x8060c0, 0xe0d0ff, 0xe0d0ff, 0},
    {Frame::FlyingWing, 0.98, 0.70, 0.22, 0.05, 0.40, 0.30, 0.20, 0.00, 0.00, 0.00, 0x262830, 0x50f0ff, 0x50f0ff, 0},
};

struct EnemyEntry {
    int picture;
    PlaneStyle style;
};
constexpr EnemyEntry kEnemyStyles[] = {
    {1, {Frame::Prop, 0.98, 0.84, 0.18, -0.04, 0.22, 0.02, 0.65, 0.36, 0.40, 0.12, 0x8c9a7a, 0x3a4030, 0xd82020, 0}},
    {2, {Frame::Jet, 0.92, 0.92, 0.20, 0.04, 0.28, 0.20, 0.40, 0.38, 0.44, 0.12, 0x8a2a2a, 0x302020, 0xf0d020, 0}},
    {3, {Frame::Jet, 0.96, 0.90, 0.20, 0.02, 0.26, 0.12, 0.50, 0.38, 0.48, 0.12, 0xc8a878, 0x604830, 0xd82020, 0}},
    {4, {Frame::Delta, 0.90, 0.92, 0.18, 0.10, 0.50, 0.30, 0.10, 0.40, 0.00, 0.00, 0x34507a, 0x1a2a40, 0xd82020, 0}},
    {5, {Frame::Heavy, 0.99, 0.88, 0.22, -0.04, 0.22, 0.02, 0.70, 0.38, 0.46, 0.14, 0x6a6a5a, 0x404030, 0xd82020, 4}},
    {6, {Frame::Heavy, 0.96, 0.90, 0.30, 0.00, 0.30, 0.10, 0.60, 0.38, 0.50, 0.14, 0x3c3c44, 0x9a9aa8, 0xd82020, 2}},
    {10, {Frame::Jet, 0.94, 0.90, 0.18, 0.02, 0.26, 0.18, 0.40, 0.38, 0.44, 0.12, 0xb8a8e8, 0x5a3a9a, 0x50ffd0, 0}},
};

const PlaneStyle& enemyStyle(int picture) {
    for (const EnemyEntry& e : kEnemyStyles)
        if (e.picture == picture) return e.style;
    return kEnemyStyles[0].style;
}

// Bank of frame i of n in [-1, 1]: negative rolls left, the middle frame n/2 flies level.
double bankOf(const DrawContext& c) {
    int mid = c.frames / 2;
    int side = c.frame < mid ? mid : c.frames - 1 - mid;
    return side == 0 ? 0.0 : double(c.frame - mid) / side;
}

void wing(cairo_t* cr, double side, double rootX, double rootY, double chord, double halfSpan, double sweep,
          double tipChord) {
    polygon(cr, {side * rootX, rootY, side * halfSpan, rootY + sweep, side * halfSpan, rootY + sweep + tipChord,
                 side * rootX, rootY + chord});
}

struct Paint {
    Rgb body, accent, marking, dark;
    double alpha;
};

void fillShape(cairo_t* cr, Rgb c, double alpha, double lightFrom, double lightTo, Rgb edge) {
    fillLinear(cr, lightFrom, 0, shade(c, 1.25), lightTo, 0, shade(c, 0.8), alpha, true);
    outline(cr, edge, 1.0, alpha);
    cairo_new_path(cr);
}

// Paints a plane nose-up around the origin in a w x h box.
void paintPlane(cairo_t* cr, const PlaneStyle& s, double w, double h, double bank, const Paint& p, bool exhaust) {
    const double L = s.length * h, halfSpan = s.span * w / 2, bw = s.bodyW * w;
    const double roll = bank * 0.9;                  // radians of roll at full bank
    const double squeeze = 0.55 + 0.45 * std::cos(roll); // wings foreshorten as the plane rolls
    const double shift = -std::sin(roll) * bw * 0.25; // the fuselage slides toward the raised wing
    const double nose = -L / 2, tail = L / 2;
    const double wingRoot = s.wingY * h - s.wingChord * h / 2;
    const double chord = s.wingChord * h;
    auto wingColour = [&](double side) { return shade(p.body, 1.0 - 0.3 * bank * side); };

    cairo_save(cr);
    // Wings
    for (double side : {-1.0, 1.0}) {
        double span = halfSpan * squeeze * (1.0 - 0.12 * bank * side);
        cairo_save(cr);
        cairo_translate(cr, shift * 0.5, 0);
        if (s.frame == Frame::FlyingWing) {
            polygon(cr, {0, nose, side * span, nose + L * 0.62, side * span * 0.8, nose + L * 0.78, side * bw * 0.6,
                         nose + L * 0.66, 0, nose + L * 0.86});
        } else if (s.frame == Frame::Delta) {
            polygon(cr, {side * bw * 0.4, nose + L * 0.25, side * span, tail - L * 0.08, side * span * 0.9, tail,
                         side * bw * 0.4, tail - L * 0.04});
        } else {
            wing(cr, side, bw * 0.4, wingRoot, chord, span, s.sweep * h, chord * s.tipChord);
        }
        fillShape(cr, wingColour(side), p.alpha, -halfSpan, halfSpan, p.dark);
        // Roundel on each wing
        if (s.frame != Frame::FlyingWing) {
            double mx = side * span * 0.62, my = wingRoot + chord * 0.45 + s.sweep * h * 0.55;
            if (s.frame == Frame::Delta) my = tail - L * 0.2;
            double r = std::max(2.0, chord * 0.22);
            cairo_arc(cr, mx, my, r, 0, 2 * kPi);
            setColour(cr, p.marking, p.alpha);
            cairo_fill(cr);
            cairo_arc(cr, mx, my, r * 0.45, 0, 2 * kPi);
            setColour(cr, shade(p.marking, 0.5), p.alpha);
            cairo_fill(cr);
        }
        // Engine nacelles
        for (int e = 0; e < s.engines / 2; ++e) {
            double ex = side * (bw * 0.9 + (span - bw) * (0.25 + 0.35 * e));
            roundedRect(cr, ex - bw * 0.22, wingRoot - chord * 0.35, bw * 0.44, chord * 1.2, bw * 0.2);
            fillShape(cr, p.accent, p.alpha, ex - bw * 0.3, ex + bw * 0.3, p.dark);
            if (s.frame == Frame::Heavy || s.frame == Frame::TwinBoom) { // propeller disc
                cairo_save(cr);
                cairo_translate(cr, ex, wingRoot - chord * 0.38);
                cairo_scale(cr, bw * 0.55, 1.8);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                setColour(cr, {0.85, 0.85, 0.85}, 0.6 * p.alpha);
                cairo_fill(cr);
            }
        }
        // Twin booms run from the engines to the tail
        if (s.frame == Frame::TwinBoom) {
            double bx = side * (bw * 0.9 + (span - bw) * 0.25);
            roundedRect(cr, bx - bw * 0.16, wingRoot, bw * 0.32, tail - wingRoot - L * 0.06, bw * 0.15);
            fillShape(cr, p.body, p.alpha, bx - bw * 0.3, bx + bw * 0.3, p.dark);
        }
        cairo_restore(cr);
    }
    // Tail plane
    if (s.tailSpan > 0) {
        double ts = s.tailSpan * w / 2 * squeeze, ty = s.tailY * h - s.tailChord * h;
        for (double side : {-1.0, 1.0}) {
            wing(cr, side, bw * 0.2, ty, s.tailChord * h, ts, s.tailChord * h * 0.4, s.tailChord * h * 0.5);
            fillShape(cr, wingColour(side), p.alpha, -ts, ts, p.dark);
        }
    }
    // Fuselage
    if (s.frame != Frame::FlyingWing) {
        cairo_save(cr);
        cairo_translate(cr, shift, 0);
        cairo_move_to(cr, 0, nose);
        cairo_curve_to(cr, bw * 0.5, nose + L * 0.08, bw * 0.55, nose + L * 0.3, bw * 0.5, nose + L * 0.5);
        cairo_curve_to(cr, bw * 0.45, nose + L * 0.75, bw * 0.25, tail, bw * 0.18, tail);
        cairo_line_to(cr, -bw * 0.18, tail);
        cairo_curve_to(cr, -bw * 0.25, tail, -bw * 0.45, nose + L * 0.75, -bw * 0.5, nose + L * 0.5);
        cairo_curve_to(cr, -bw * 0.55, nose + L * 0.3, -bw * 0.5, nose + L * 0.08, 0, nose);
        cairo_close_path(cr);
        fillShape(cr, p.body, p.alpha, -bw * 0.6 - bank * bw * 0.4, bw * 0.6 - bank * bw * 0.4, p.dark);
        // Spine stripe
        roundedRect(cr, -bw * 0.08, nose + L * 0.35, bw * 0.16, L * 0.5, bw * 0.08);
        setColour(cr, p.accent, 0.8 * p.alpha);
        cairo_fill(cr);
        // Canopy
        cairo_save(cr);
        cairo_translate(cr, 0, nose + L * 0.24);
        cairo_scale(cr, bw * 0.26, L * 0.11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        fillLinear(cr, 0, nose + L * 0.14, hex(0xd8f4ff), 0, nose + L * 0.36, hex(0x2a5a8a), p.alpha, true);
        outline(cr, p.dark, 0.8, p.alpha);
        cairo_new_path(cr);
        cairo_restore(cr);
    } else {
        // Cockpit bump of the flying wing
        cairo_save(cr);
        cairo_translate(cr, shift, nose + L * 0.3);
        cairo_scale(cr, bw * 0.3, L * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        fillLinear(cr, 0, nose + L * 0.15, hex(0x9ad8ff), 0, nose + L * 0.45, hex(0x102030), p.alpha);
        setColour(cr, p.accent, 0.9 * p.alpha);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, -halfSpan * squeeze * 0.8, nose + L * 0.7);
        cairo_line_to(cr, 0, nose + L * 0.1);
        cairo_line_to(cr, halfSpan * squeeze * 0.8, nose + L * 0.7);
        cairo_stroke(cr);
    }
    // Propeller disc at the nose
    if (s.frame == Frame::Prop || (s.frame == Frame::Heavy && s.engines == 0)) {
        cairo_save(cr);
        cairo_translate(cr, shift, nose + 1);
        cairo_scale(cr, bw * 1.5, 2.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, {0.85, 0.85, 0.85}, 0.45 * p.alpha);
        cairo_fill(cr);
        cairo_arc(cr, shift, nose + 1, bw * 0.16, 0, 2 * kPi);
        setColour(cr, p.accent, p.alpha);
        cairo_fill(cr);
    }
    if (exhaust && s.frame != Frame::Prop) {
        const double jet = s.frame == Frame::FlyingWing ? nose + L * 0.84 : tail + 1;
        radialBlob(cr, shift, jet, bw * 0.35, hex(0xfff2a0), 0.95 * p.alpha, hex(0xff6000), 0.0);
    }
    cairo_restore(cr);
}

void centreOn(const DrawContext& c, bool noseDown) {
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    if (noseDown) cairo_rotate(c.cr, kPi);
}

} // namespace

void drawPlayerPlane(const DrawContext& c) {
    const PlaneStyle& s = kPlayerStyles[(c.variant - 1 + 8) % 8];
    centreOn(c, false);
    paintPlane(c.cr, s, c.w, c.h, bankOf(c), {hex(s.body), hex(s.accent), hex(s.marking), hex(0x1a1a22), 1.0}, true);
}

void drawGhostPlane(const DrawContext& c) {
    const PlaneStyle& s = kPlayerStyles[6];
    centreOn(c, false);
    // A spectral glow behind a half-transparent body.
    radialBlob(c.cr, 0, 0, c.h * 0.5, hex(0x9a6aff), 0.45, hex(0x4020a0), 0.0);
    paintPlane(c.cr, s, c.w, c.h, bankOf(c), {hex(0xc8b8ff), hex(0x40ffe0), hex(0x40ffe0), hex(0x3a1a6a), 0.78}, true);
}

// The roster turns this picture half round, so it is drawn nose-down with its mark upside down:
// on the hangar stage it faces up like every other plane, in steel with a lit rim.
void drawPlaneShadow(const DrawContext& c) {
    centreOn(c, true);
    radialBlob(c.cr, 0, 0, c.h * 0.55, hex(0x60c0ff), 0.35, hex(0x1a3a6a), 0.0);
    paintPlane(c.cr, kPlayerStyles[7], c.w, c.h, 0.0, {hex(0x4a5a74), hex(0x8ad8ff), hex(0x8ad8ff), hex(0xb8e8ff), 1.0},
               false);
    drawTextFit(c.cr, "?", 0, c.h * 0.04, c.w * 0.4, c.h * 0.4,
                {.fill = hex(0xffffff), .stroke = hex(0x0a1a30), .strokeWidth = 3});
}

void drawEnemyPlane(const DrawContext& c) {
    const PlaneStyle& s = enemyStyle(c.variant);
    centreOn(c, true);
    if (c.variant == 6) {
        // The armoured plane carries plates over its fuselage.
        paintPlane(c.cr, s, c.w, c.h, bankOf(c), {hex(s.body), hex(s.accent), hex(s.marking), hex(0x101010), 1.0}, true);
        for (int i = 0; i < 3; ++i) {
            roundedRect(c.cr, -c.w * 0.12, -c.h * 0.2 + i * c.h * 0.14, c.w * 0.24, c.h * 0.1, 2);
            setColour(c.cr, hex(0x9a9aa8), 0.9);
            cairo_fill_preserve(c.cr);
            outline(c.cr, hex(0x202020), 1);
            cairo_new_path(c.cr);
        }
        return;
    }
    if (c.variant == 10) radialBlob(c.cr, 0, 0, c.h * 0.5, hex(0x60ffd0), 0.3, hex(0x204040), 0.0);
    double alpha = c.variant == 10 ? 0.8 : 1.0;
    paintPlane(c.cr, s, c.w, c.h, bankOf(c), {hex(s.body), hex(s.accent), hex(s.marking), hex(0x101010), alpha}, true);
}

void drawMine(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.3;
    setColour(cr, hex(0x303038));
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + 0.2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.55, cy + std::sin(a) * r * 1.55);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillLinear(cr, cx - r, cy - r, hex(0x8a8a96), cx + r, cy + r, hex(0x2a2a30), 1.0, true);
    outline(cr, hex(0x101010), 1);
    cairo_new_path(cr);
    // The warning light pulses over the animation.
    double pulse = 0.5 + 0.5 * std::cos(2 * kPi * c.frame / c.frames);
    radialBlob(cr, cx, cy, r * (0.45 + 0.5 * pulse), hex(0xff4030), 0.95, hex(0xff0000), 0.0);
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * kPi);
    setColour(cr, mix(hex(0x601010), hex(0xffe0c0), pulse));
    cairo_fill(cr);
}

void drawHelicopter(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const bool rockets = c.variant == 8;
    const Rgb body = hex(rockets ? 0xb49a68 : 0x5e6e40), dark = hex(0x141810);
    centreOn(c, true); // drawn nose up, shown nose down
    const double w = c.w, h = c.h;
    // Stub wings with weapons
    roundedRect(cr, -w * 0.48, -h * 0.08, w * 0.96, h * 0.06, 2);
    fillShape(cr, shade(body, 0.85), 1, -w / 2, w / 2, dark);
    for (double side : {-1.0, 1.0}) {
        if (rockets) {
            roundedRect(cr, side * w * 0.38 - w * 0.07, -h * 0.13, w * 0.14, h * 0.15, 2);
            fillShape(cr, hex(0x505050), 1, side * w * 0.3, side * w * 0.46, dark);
        } else {
            cairo_rectangle(cr, side * w * 0.36 - 1, -h * 0.2, 2.5, h * 0.16);
            setColour(cr, hex(0x202020));
            cairo_fill(cr);
        }
    }
    // Tail boom, fin and tail rotor
    roundedRect(cr, -w * 0.07, -h * 0.02, w * 0.14, h * 0.5, 2);
    fillShape(cr, body, 1, -w * 0.1, w * 0.1, dark);
    roundedRect(cr, -w * 0.3, h * 0.38, w * 0.6, h * 0.05, 2);
    fillShape(cr, shade(body, 0.9), 1, -w * 0.3, w * 0.3, dark);
    cairo_arc(cr, w * 0.14, h * 0.44, w * 0.16, 0, 2 * kPi);
    setColour(cr, {0.8, 0.8, 0.8}, 0.5);
    cairo_fill(cr);
    // Cabin
    cairo_save(cr);
    cairo_translate(cr, 0, -h * 0.2);
    cairo_scale(cr, w * 0.34, h * 0.27);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillShape(cr, body, 1, -w * 0.35, w * 0.35, dark);
    cairo_save(cr);
    cairo_translate(cr, 0, -h * 0.36);
    cairo_scale(cr, w * 0.2, h * 0.09);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillLinear(cr, 0, -h * 0.45, hex(0xd0f0ff), 0, -h * 0.27, hex(0x204060), 1.0, true);
    outline(cr, dark, 0.8);
    cairo_new_path(cr);
    // Rotor mast where the propeller picture sits (36 % from the nose)
    cairo_arc(cr, 0, -h * 0.14, w * 0.1, 0, 2 * kPi);
    setColour(cr, hex(0x303030));
    cairo_fill(cr);
}

void drawRotor(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.48;
    const int blades = c.variant == 1 ? 3 : 2;
    radialBlob(cr, cx, cy, r, hex(0xd0d0d0), 0.10, hex(0xd0d0d0), 0.05);
    for (int b = 0; b < blades; ++b) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, b * 2 * kPi / blades + 0.3);
        roundedRect(cr, -r, -2.2, 2 * r, 4.4, 2);
        if (blades == 3) {
            cairo_new_path(cr);
            roundedRect(cr, 0, -2.8, r, 5.6, 2.5);
        }
        fillLinear(cr, 0, -3, hex(0x707070), 0, 3, hex(0x202020), 0.95, true);
        outline(cr, hex(0x101010), 0.6, 0.8);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy, c.w * 0.06, 0, 2 * kPi);
    setColour(cr, hex(0x404040));
    cairo_fill(cr);
}

void drawHeliShadow(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    setColour(cr, hex(0x000000), 0.35);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.68);
    cairo_scale(cr, w * 0.32, h * 0.26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    roundedRect(cr, w * 0.44, h * 0.04, w * 0.12, h * 0.5, 2);
    cairo_fill(cr);
    roundedRect(cr, w * 0.05, h * 0.5, w * 0.9, h * 0.05, 2);
    cairo_fill(cr);
}

} // namespace artgen
