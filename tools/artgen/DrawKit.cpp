#include "tools/artgen/DrawKit.h"

#include <algorithm>
#include <cmath>

namespace artgen {

uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb c, double f) {
    auto k = [f](double v) { return std::clamp(f <= 1 ? v * f : v + (1 - v) * (f - 1), 0.0, 1.0); };
    return {k(c.r), k(c.g), k(c.b)};
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<double> xy) {
    const double* p = xy.begin();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        double a = rotation + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fillLinear(cairo_t* cr, double x0, double y0, Rgb a, double x1, double y1, Rgb b, double alpha,
                bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alpha);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void radialBlob(cairo_t* cr, double cx, double cy, double r, Rgb centre, double centreAlpha, Rgb rim,
                double rimAlpha) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, centreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, rimAlpha);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void outline(cairo_t* cr, Rgb c, double width, double alpha) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb border, double alpha) {
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    fillLinear(cr, 0, y, top, 0, y + h, bottom, alpha, true);
    outline(cr, border, 2, alpha);
    cairo_new_path(cr);
    // A rim light along the upper edge that fades out down the sides: it never crosses what
    // sits on the panel.
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, std::max(0.0, r - 2));
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + std::min(h, 3 * r + 12));
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.32 * alpha);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

// The faces the game's own "Arial" labels are drawn in, so pictures and labels read as one type.
const char* captionFont(Lang lang) { return lang == Lang::Chinese ? "WenQuanYi Micro Hei" : "Liberation Sans"; }

TextStyle captionText(Lang lang, Rgb fill, Rgb stroke, double strokeWidth) {
    TextStyle s;
    s.family = captionFont(lang);
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = strokeWidth;
    return s;
}

void drawTextFit(cairo_t* cr, const char* text, double cx, double cy, double maxW, double maxH,
                 const TextStyle& style) {
    if (text == nullptr || *text == '\0') return;
    cairo_save(cr);
    cairo_select_font_face(cr, style.family, style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = style.maxSize;
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text, &ext);
        double pad = style.strokeWidth;
        if ((ext.width + pad <= maxW && ext.height + pad <= maxH) || size <= 4) break;
        size *= 0.94;
    }
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    if (style.strokeWidth > 0) {
        setColour(cr, style.stroke);
        cairo_set_line_width(cr, style.strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace artgen
