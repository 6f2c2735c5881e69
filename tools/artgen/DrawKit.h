#pragma once
#include <cairo.h>

#include <cstdint>
#include <initializer_list>

#include "tools/artgen/Catalogue.h"

// Small drawing helpers over cairo shared by every picture.
namespace artgen {

constexpr double kPi = 3.14159265358979323846;

// SplitMix64: a stable stream of details for one picture.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    uint64_t m_state;
};

struct Rgb {
    double r, g, b;
};
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double f); // f < 1 darker, f > 1 lighter (clamped)

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, std::initializer_list<double> xy);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);

// Fills the current path with a linear gradient from (x0, y0) in `a` to (x1, y1) in `b`.
void fillLinear(cairo_t* cr, double x0, double y0, Rgb a, double x1, double y1, Rgb b,
                double alpha = 1.0, bool preserve = false);
// Fills a disc with a radial gradient from the centre colour to the rim colour.
void radialBlob(cairo_t* cr, double cx, double cy, double r, Rgb centre, double centreAlpha,
                Rgb rim, double rimAlpha);
// Strokes the current path (kept) in a dark outline.
void outline(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// A bevelled panel: gradient body, light top edge, dark border.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb border, double alpha = 1.0);

// Font family for captions of a sheet's language (Chinese needs the CJK font).
const char* captionFont(Lang lang);

// Every caption of the pack is one face in one weight; only colours and outlines differ.
struct TextStyle {
    const char* family = "Liberation Sans";
    bool bold = false; // the weight of the game's labels
    bool italic = false;
    Rgb fill{1, 1, 1};
    Rgb stroke{0, 0, 0};
    double strokeWidth = 0; // 0: no outline
    double maxSize = 64;
};
TextStyle captionText(Lang lang, Rgb fill, Rgb stroke = {0, 0, 0}, double strokeWidth = 0);

// Draws `text` centred on (cx, cy), shrunk to fit in maxW x maxH.
void drawTextFit(cairo_t* cr, const char* text, double cx, double cy, double maxW, double maxH,
                 const TextStyle& style);

} // namespace artgen
