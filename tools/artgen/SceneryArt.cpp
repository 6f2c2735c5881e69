#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/artgen/Art.h"
#include "tools/artgen/DrawKit.h"

namespace artgen {

namespace {

// A feature at height y is drawn again one tile above and below, so whatever crosses the
// top or bottom edge comes back in at the other: tiles stacked on each other join.
void wrapped(const DrawContext& c, double y, const std::function<void(double)>& paint) {
    for (double dy : {-c.h, 0.0, c.h}) {
        cairo_save(c.cr);
        paint(y + dy);
        cairo_restore(c.cr);
    }
}

// A closed, smooth, irregular blob around (cx, cy).
void blobPath(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int points = 9) {
    std::vector<double> px(points), py(points);
    for (int i = 0; i < points; ++i) {
        double a = 2 * kPi * i / points, k = rng.range(0.7, 1.15);
        px[i] = cx + std::cos(a) * rx * k;
        py[i] = cy + std::sin(a) * ry * k;
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i) {
        int j = (i + 1) % points;
        double mx = (px[i] + px[j]) / 2, my = (py[i] + py[j]) / 2;
        if (i == 0) {
            int k = points - 1;
            cairo_move_to(cr, (px[k] + px[0]) / 2, (py[k] + py[0]) / 2);
        }
        cairo_curve_to(cr, px[i], py[i], px[i], py[i], mx, my);
    }
    cairo_close_path(cr);
}

// A band that winds down the tile: x(y) repeats every tile height.
void windingBand(const DrawContext& c, double x0, double amp, int waves, double phase, double width, Rgb colour,
                 double alpha) {
    cairo_t* cr = c.cr;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (double y = -4; y <= c.h + 4; y += 4) {
        double x = x0 + amp * std::sin(2 * kPi * waves * y / c.h + phase);
        if (y < 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
}

void speckle(const DrawContext& c, Rng& rng, int count, Rgb colour, double alpha, double size) {
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(size * 0.4, size);
        wrapped(c, y, [&](double yy) {
            cairo_arc(c.cr, x, yy, r, 0, 2 * kPi);
            setColour(c.cr, colour, alpha);
            cairo_fill(c.cr);
        });
    }
}

void tree(cairo_t* cr, double x, double y, double r, Rgb leaf) {
    cairo_arc(cr, x + r * 0.3, y + r * 0.3, r, 0, 2 * kPi);
    setColour(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    radialBlob(cr, x, y, r, shade(leaf, 1.3), 1.0, shade(leaf, 0.7), 1.0);
}

void grassland(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0x4f7f36));
    cairo_paint(cr);
    speckle(c, rng, 60, hex(0x5f9040), 0.5, 40);
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), fw = rng.range(60, 130), fh = rng.range(50, 110);
        double a = rng.range(-0.3, 0.3);
        Rgb field = mix(hex(0x8aa040), hex(0xc0b060), rng.uniform());
        wrapped(c, y, [&](double yy) {
            cairo_translate(cr, x, yy);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -fw / 2, -fh / 2, fw, fh);
            setColour(cr, field, 0.85);
            cairo_fill_preserve(cr);
            outline(cr, hex(0x3a5a28), 1.5, 0.6);
            cairo_new_path(cr);
            setColour(cr, shade(field, 0.85), 0.6);
            cairo_set_line_width(cr, 1);
            for (double s = -fw / 2 + 6; s < fw / 2; s += 8) {
                cairo_move_to(cr, s, -fh / 2);
                cairo_line_to(cr, s, fh / 2);
            }
            cairo_stroke(cr);
        });
    }
    windingBand(c, 150, 60, 1, 0.5, 34, hex(0xc8b888), 1.0);
    windingBand(c, 150, 60, 1, 0.5, 26, hex(0x3a7ab8), 1.0);
    windingBand(c, 360, 30, 2, 1.3, 14, hex(0x707070), 1.0);
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(6, 11);
        wrapped(c, y, [&](double yy) { tree(cr, x, yy, r, hex(0x2e6a26)); });
    }
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(20, c.w - 20), y = rng.range(0, c.h);
        wrapped(c, y, [&](double yy) {
            cairo_rectangle(cr, x - 9, yy - 7, 18, 14);
            fillLinear(cr, x - 9, 0, hex(0xd05040), x + 9, 0, hex(0x802820), 1.0);
        });
    }
}

void desert(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0xd4b47c));
    cairo_paint(cr);
    for (int i = 0; i < 18; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), rx = rng.range(40, 110), ry = rng.range(20, 45);
        wrapped(c, y, [&](double yy) {
            cairo_save(cr);
            cairo_translate(cr, x, yy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            fillLinear(cr, 0, yy - ry, hex(0xe8cc94), 0, yy + ry, hex(0xb08a54), 0.7);
        });
    }
    windingBand(c, 330, 70, 1, 2.0, 40, hex(0x9a7448), 1.0);
    windingBand(c, 330, 70, 1, 2.0, 24, hex(0x7a5a38), 1.0);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(5, 16);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r, r * 0.8, 7);
            fillLinear(cr, x - r, yy - r, hex(0xa08060), x + r, yy + r, hex(0x5a4430), 1.0);
        });
    }
    windingBand(c, 90, 20, 1, 0.0, 12, hex(0x8a8070), 1.0);
    speckle(c, rng, 120, hex(0xf0dcaa), 0.35, 4);
}

void sea(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0x245f9c));
    cairo_paint(cr);
    speckle(c, rng, 30, hex(0x2c70b0), 0.5, 60);
    // Coast along the left edge
    cairo_move_to(cr, 0, -4);
    for (double y = -4; y <= c.h + 4; y += 4) cairo_line_to(cr, 70 + 35 * std::sin(2 * kPi * 2 * y / c.h), y);
    cairo_line_to(cr, 0, c.h + 4);
    cairo_close_path(cr);
    setColour(cr, hex(0xe0cc90));
    cairo_fill(cr);
    cairo_move_to(cr, 0, -4);
    for (double y = -4; y <= c.h + 4; y += 4) cairo_line_to(cr, 52 + 35 * std::sin(2 * kPi * 2 * y / c.h), y);
    cairo_line_to(cr, 0, c.h + 4);
    cairo_close_path(cr);
    setColour(cr, hex(0x4a8a3a));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        double x = rng.range(170, c.w - 40), y = rng.range(0, c.h), r = rng.range(25, 50);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r * 1.2, r);
            setColour(cr, hex(0x3a80c0), 0.8);
            cairo_set_line_width(cr, 10);
            cairo_stroke_preserve(cr);
            setColour(cr, hex(0xe4d29a));
            cairo_fill(cr);
            s = shape;
            blobPath(cr, s, x, yy, r * 0.9, r * 0.7);
            fillLinear(cr, x - r, yy - r, hex(0x5a9a44), x + r, yy + r, hex(0x2e6a2a), 1.0);
        });
    }
    setColour(cr, hex(0xd8ecff), 0.55);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 110; ++i) {
        double x = rng.range(90, c.w), y = rng.range(0, c.h), len = rng.range(6, 14);
        wrapped(c, y, [&](double yy) {
            cairo_move_to(cr, x - len, yy);
            cairo_curve_to(cr, x - len / 2, yy - 3, x + len / 2, yy - 3, x + len, yy);
            setColour(cr, hex(0xd8ecff), 0.5);
            cairo_stroke(cr);
        });
    }
}

void snow(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0xdfe7ef));
    cairo_paint(cr);
    speckle(c, rng, 50, hex(0xc8d4e0), 0.6, 45);
    for (int i = 0; i < 4; ++i) {
        double x = rng.range(60, c.w - 60), y = rng.range(0, c.h), r = rng.range(40, 70);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r * 1.3, r);
            fillLinear(cr, x - r, yy - r, hex(0xb8dcf0), x + r, yy + r, hex(0x7ab0d8), 1.0, true);
            outline(cr, hex(0xffffff), 2);
            cairo_new_path(cr);
        });
    }
    windingBand(c, 250, 90, 1, 4.0, 10, hex(0x8a96a4), 0.8);
    for (int i = 0; i < 55; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(6, 10);
        wrapped(c, y, [&](double yy) {
            starPath(cr, x + 3, yy + 3, r, r * 0.45, 6);
            setColour(cr, {0, 0, 0}, 0.15);
            cairo_fill(cr);
            starPath(cr, x, yy, r, r * 0.45, 6);
            fillLinear(cr, x - r, yy - r, hex(0x3a6a4a), x + r, yy + r, hex(0x1a3a2a), 1.0);
        });
    }
    for (int i = 0; i < 15; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(6, 14);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r, r * 0.8, 6);
            fillLinear(cr, x - r, yy - r, hex(0x9aa0a8), x + r, yy + r, hex(0x50565e), 1.0);
        });
    }
}

void haunted(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0x2a1c34));
    cairo_paint(cr);
    speckle(c, rng, 50, hex(0x3a2a48), 0.7, 50);
    windingBand(c, 240, 110, 1, 1.0, 28, hex(0x4a3a30), 1.0);
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h);
        wrapped(c, y, [&](double yy) {
            roundedRect(cr, x - 6, yy - 10, 12, 18, 5);
            setColour(cr, hex(0x8a8a98));
            cairo_fill_preserve(cr);
            outline(cr, hex(0x202028), 1);
            cairo_new_path(cr);
            cairo_rectangle(cr, x - 1, yy - 6, 2, 8);
            cairo_rectangle(cr, x - 4, yy - 4, 8, 2);
            setColour(cr, hex(0x404050));
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(6, 10);
        wrapped(c, y, [&](double yy) {
            radialBlob(cr, x, yy, r * 2.5, hex(0xff8020), 0.35, hex(0xff4000), 0.0);
            radialBlob(cr, x, yy, r, hex(0xffa040), 1.0, hex(0xc05000), 1.0);
        });
    }
    setColour(cr, hex(0x100810));
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            for (int b = 0; b < 5; ++b) {
                double a = s.range(0, 2 * kPi), len = s.range(8, 18);
                cairo_move_to(cr, x, yy);
                cairo_line_to(cr, x + std::cos(a) * len, yy + std::sin(a) * len);
            }
            setColour(cr, hex(0x100810));
            cairo_stroke(cr);
        });
    }
    speckle(c, rng, 12, hex(0xb0a0d0), 0.12, 70);
}

} // namespace

void drawMapTile(const DrawContext& c) {
    Rng rng(c.seed);
    switch (c.variant) {
    case 1: grassland(c, rng); break;
    case 2: desert(c, rng); break;
    case 3: sea(c, rng); break;
    case 4: snow(c, rng); break;
    default: haunted(c, rng); break;
    }
}

void drawAirport(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, rw = 70, rx = w / 2 - rw / 2;
    roundedRect(cr, 0, 0, w, h, 18);
    setColour(cr, hex(0x6a8a4a));
    cairo_fill(cr);
    roundedRect(cr, rx - 6, 8, rw + 12, h - 16, 6);
    setColour(cr, hex(0x505050));
    cairo_fill(cr);
    cairo_rectangle(cr, rx, 12, rw, h - 24);
    fillLinear(cr, rx, 0, hex(0x6a6a6a), rx + rw, 0, hex(0x585858), 1.0);
    setColour(cr, hex(0xffffff));
    for (double y = 30; y < h - 40; y += 30) cairo_rectangle(cr, w / 2 - 2, y, 4, 16);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, rx + 5 + i * 10.5, 16, 6, 20);
        cairo_rectangle(cr, rx + 5 + i * 10.5, h - 36, 6, 20);
    }
    cairo_fill(cr);
    drawTextFit(cr, "18", w / 2, 48, 30, 14, {.fill = hex(0xffffff)});
    // Taxiway, apron and hangars on the right
    cairo_rectangle(cr, rx + rw, h * 0.45, w - rx - rw - 10, 14);
    setColour(cr, hex(0x606060));
    cairo_fill(cr);
    roundedRect(cr, w - 60, h * 0.3, 52, h * 0.35, 4);
    setColour(cr, hex(0x707070));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, w - 54, h * 0.32 + i * 44, 40, 34, 3);
        fillLinear(cr, w - 54, 0, hex(0xa8b0b8), w - 14, 0, hex(0x6a727a), 1.0);
    }
    roundedRect(cr, 12, h * 0.4, 34, 34, 3);
    fillLinear(cr, 12, 0, hex(0xd0d0c0), 46, 0, hex(0x8a8a7a), 1.0);
}

void drawCloud(const DrawContext& c) {
    Rng rng(c.seed);
    const int puffs = 6 + c.frame * 2;
    for (int i = 0; i < puffs; ++i) {
        double x = c.w * rng.range(0.25, 0.75), y = c.h * rng.range(0.35, 0.65);
        double r = std::min(c.w, c.h) * rng.range(0.22, 0.36);
        radialBlob(c.cr, x, y, r, hex(0xffffff), 0.7, hex(0xf0f4ff), 0.0);
    }
    for (int i = 0; i < puffs / 2; ++i) {
        double x = c.w * rng.range(0.3, 0.7), y = c.h * rng.range(0.4, 0.6);
        radialBlob(c.cr, x, y, c.h * 0.25, hex(0xffffff), 0.5, hex(0xffffff), 0.0);
    }
}

} // namespace artgen
