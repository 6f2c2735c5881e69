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

// Light comes from the upper left: a face turned that way is lit, one turned away is in shade,
// and raised things cast their shadow down and to the right.
constexpr double kLightX = -0.6, kLightY = -0.8;

double litness(double angle) { return 0.5 + 0.5 * (std::cos(angle) * kLightX + std::sin(angle) * kLightY); }

// x(y) of a line winding down the tile: whole waves only, so it repeats every tile height.
struct Winding {
    double x0, amp1, waves1, phase1, amp2 = 0, waves2 = 0, phase2 = 0;
    double at(double y, double h) const {
        return x0 + amp1 * std::sin(2 * kPi * waves1 * y / h + phase1) + amp2 * std::sin(2 * kPi * waves2 * y / h + phase2);
    }
};

// Fills the area between two winding edges from above the tile to below it.
void fillBetween(const DrawContext& c, const std::function<double(double)>& left,
                 const std::function<double(double)>& right) {
    cairo_t* cr = c.cr;
    cairo_move_to(cr, left(-4), -4);
    for (double y = -4; y <= c.h + 4; y += 4) cairo_line_to(cr, left(y), y);
    for (double y = c.h + 4; y >= -4; y -= 4) cairo_line_to(cr, right(y), y);
    cairo_close_path(cr);
}

// A rocky peak seen from above: faces around a summit shaded by the way they face, ridge
// lines from the summit, and its shadow thrown down-right.
void peak(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb lit, Rgb shaded) {
    const int n = 7 + rng.below(3);
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * (i + rng.range(-0.25, 0.25)) / n, k = rng.range(0.7, 1.1);
        px[i] = x + std::cos(a) * r * k;
        py[i] = y + std::sin(a) * r * k;
    }
    const double sx = x - r * 0.12 + rng.range(-0.1, 0.1) * r, sy = y - r * 0.12;
    cairo_move_to(cr, px[0] + r * 0.4, py[0] + r * 0.3);
    for (int i = 1; i < n; ++i) cairo_line_to(cr, px[i] + r * 0.4, py[i] + r * 0.3);
    cairo_close_path(cr);
    setColour(cr, {0.1, 0.06, 0.03}, 0.3);
    cairo_fill(cr);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double a = std::atan2((py[i] + py[j]) / 2 - sy, (px[i] + px[j]) / 2 - sx);
        polygon(cr, {sx, sy, px[i], py[i], px[j], py[j]});
        setColour(cr, mix(shaded, lit, litness(a)));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < n; ++i) {
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, px[i], py[i]);
    }
    setColour(cr, shade(lit, 1.2), 0.35);
    cairo_stroke(cr);
}

// A tree crown from above with its shadow; light on its upper-left side.
void crown(cairo_t* cr, double x, double y, double r, Rgb leaf) {
    cairo_arc(cr, x + r * 0.45, y + r * 0.35, r, 0, 2 * kPi);
    setColour(cr, {0, 0.05, 0}, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
    const Rgb top = shade(leaf, 1.35), rim = shade(leaf, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, rim.r, rim.g, rim.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Mission 1 and 5: a jungle coast. Surf and beach on the right, a brown river through the
// canopy, a dirt road and a few clearings with huts.
void jungleCoast(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    const double h = c.h;
    const Winding coast{352, 34, 1, 0.7, 14, 3, 2.0}, river{130, 55, 1, 2.4, 12, 3, 0.3}, road{262, 26, 2, 1.0};
    auto coastX = [&](double y) { return coast.at(y, h); };
    setColour(cr, hex(0x2a4e22));
    cairo_paint(cr);
    speckle(c, rng, 40, hex(0x365e2a), 0.6, 50);
    // Sea: shallows by the beach, deep water beyond; surf lines follow the shore.
    fillBetween(c, coastX, [&](double) { return c.w + 8; });
    cairo_pattern_t* sea = cairo_pattern_create_linear(300, 0, c.w, 0);
    cairo_pattern_add_color_stop_rgb(sea, 0, 0.25, 0.66, 0.68);
    cairo_pattern_add_color_stop_rgb(sea, 0.45, 0.13, 0.45, 0.62);
    cairo_pattern_add_color_stop_rgb(sea, 1, 0.07, 0.27, 0.47);
    cairo_set_source(cr, sea);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);
    fillBetween(c, [&](double y) { return coastX(y) - 4; }, [&](double y) { return coastX(y) + 12; });
    fillLinear(cr, 330, 0, hex(0xcdb57a), 400, 0, hex(0xeadaa4), 1.0);
    for (auto [dx, a] : {std::pair{14.0, 0.75}, std::pair{26.0, 0.35}, std::pair{40.0, 0.18}}) {
        windingBand(c, coast.x0 + dx, coast.amp1, 1, coast.phase1, 2.5, {1, 1, 1}, a);
    }
    // River with muddy banks, then the road.
    windingBand(c, river.x0, river.amp1, 1, river.phase1, 40, hex(0x6a5a3a), 1.0);
    windingBand(c, river.x0, river.amp1, 1, river.phase1, 28, hex(0x56603a), 1.0);
    windingBand(c, river.x0 - 5, river.amp1, 1, river.phase1, 4, hex(0x8a9a6a), 0.6);
    windingBand(c, road.x0, road.amp1, 2, road.phase1, 9, hex(0x8a7048), 1.0);
    // Clearings with huts.
    for (int i = 0; i < 4; ++i) {
        const double y = rng.range(0, h), x = road.at(y, h) + rng.range(-50, 50);
        wrapped(c, y, [&](double yy) {
            cairo_arc(cr, x, yy, 30, 0, 2 * kPi);
            setColour(cr, hex(0x7a7a40), 0.9);
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k) {
                const double hx = x - 16 + k * 14, hy = yy - 8 + (k % 2) * 12;
                cairo_rectangle(cr, hx + 3, hy + 3, 12, 9);
                setColour(cr, {0, 0, 0}, 0.35);
                cairo_fill(cr);
                cairo_rectangle(cr, hx, hy, 12, 9);
                fillLinear(cr, hx, 0, hex(0xa08050), hx + 12, 0, hex(0x5a4028), 1.0);
            }
        });
    }
    // Canopy: dense crowns everywhere on land but the water, the road and the clearings' centres.
    const Rgb leaves[] = {hex(0x2f6a2a), hex(0x3a7a30), hex(0x285a24), hex(0x4a7a2a)};
    for (int i = 0; i < 800; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, h), r = rng.range(8, 16);
        const Rgb leaf = leaves[rng.below(4)];
        if (x > coastX(y) - r - 4 || std::abs(x - river.at(y, h)) < 22 + r || std::abs(x - road.at(y, h)) < 6 + r)
            continue;
        wrapped(c, y, [&](double yy) { crown(cr, x, yy, r, leaf); });
    }
    // Reefs off the coast.
    for (int i = 0; i < 6; ++i) {
        const double y = rng.range(0, h), x = coastX(y) + rng.range(50, 110), r = rng.range(10, 22);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r * 1.3, r);
            setColour(cr, hex(0x5ab8b0), 0.55);
            cairo_fill(cr);
        });
    }
}

// Missions 2 and 6: desert with rocky peaks, dunes and a dry river bed.
void desertPeaks(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    setColour(cr, hex(0xcfab72));
    cairo_paint(cr);
    // Dunes: a lit windward back, and on the lee side a shaded slip face under a bright crest.
    auto ellipse = [cr](double x, double y, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    };
    for (int i = 0; i < 20; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, c.h), rx = rng.range(36, 90), ry = rx * rng.range(0.4, 0.6);
        wrapped(c, y, [&](double yy) {
            ellipse(x, yy, rx, ry);
            fillLinear(cr, x - rx, yy - ry, hex(0xecd29c), x + rx, yy + ry, hex(0xc49a62), 0.85);
            cairo_save(cr);
            ellipse(x, yy, rx, ry);
            cairo_clip(cr);
            ellipse(x + rx * 0.4, yy + ry * 0.45, rx * 0.8, ry * 0.75);
            setColour(cr, hex(0x9a7244), 0.7);
            cairo_fill_preserve(cr);
            setColour(cr, hex(0xf6e2b4), 0.9);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            cairo_restore(cr);
        });
    }
    windingBand(c, 300, 70, 1, 2.0, 34, hex(0xb89060), 1.0);
    windingBand(c, 300, 70, 1, 2.0, 18, hex(0x9a7448), 1.0);
    windingBand(c, 300, 70, 1, 2.0, 4, hex(0xc8a070), 0.8);
    windingBand(c, 80, 18, 2, 0.0, 10, hex(0x8a7a64), 1.0);
    // Ridges of peaks: a big massif or two, smaller outcrops around them.
    for (int i = 0; i < 10; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(26, i < 3 ? 80 : 44);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            peak(cr, s, x, yy, r, hex(0xd8a878), hex(0x5a3a24));
        });
    }
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(4, 10);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            peak(cr, s, x, yy, r, hex(0xb89070), hex(0x5a4030));
        });
    }
    speckle(c, rng, 120, hex(0xf0d8a8), 0.3, 3);
}

// Missions 3 and 7: a canyon cut into a red plateau: stepped walls, the far wall in sun and the
// near one in shade, a river on the floor.
void canyon(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    const double h = c.h;
    const Winding mid{240, 62, 1, 0.4, 22, 3, 1.1}, width{92, 18, 2, 2.0};
    setColour(cr, hex(0xb0704a));
    cairo_paint(cr);
    speckle(c, rng, 60, hex(0xc4845a), 0.5, 40);
    speckle(c, rng, 60, hex(0x985a3a), 0.5, 30);
    // Terraces of the walls, outermost first, each a little inside the last.
    const int steps = 5;
    for (int k = 0; k < steps; ++k) {
        const double s = 1.0 - 0.14 * k, wob = 4 + k;
        auto left = [&](double y) {
            return mid.at(y, h) - width.at(y, h) * s + wob * std::sin(2 * kPi * (5 + k) * y / h + k);
        };
        auto right = [&](double y) {
            return mid.at(y, h) + width.at(y, h) * s + wob * std::sin(2 * kPi * (4 + k) * y / h + 2 * k);
        };
        auto centre = [&](double y) { return mid.at(y, h); };
        const double depth = double(k) / steps;
        fillBetween(c, left, centre);
        setColour(cr, mix(hex(0x7a4430), hex(0x3a2018), depth));
        cairo_fill(cr);
        fillBetween(c, centre, right);
        setColour(cr, mix(hex(0xd89a68), hex(0x9a5a38), depth));
        cairo_fill(cr);
    }
    // Floor, its shaded strip under the near wall, the river, the sunlit rim.
    auto floorL = [&](double y) { return mid.at(y, h) - width.at(y, h) * 0.3; };
    auto floorR = [&](double y) { return mid.at(y, h) + width.at(y, h) * 0.3; };
    fillBetween(c, floorL, floorR);
    setColour(cr, hex(0x6a4a34));
    cairo_fill(cr);
    fillBetween(c, floorL, [&](double y) { return floorL(y) + 14; });
    setColour(cr, {0.05, 0.02, 0}, 0.35);
    cairo_fill(cr);
    windingBand(c, mid.x0 + 4, mid.amp1, 1, mid.phase1, 12, hex(0x2e6a70), 1.0);
    fillBetween(c, [&](double y) { return mid.at(y, h) + width.at(y, h) - 2 + 5 * std::sin(2 * kPi * 4 * y / h); },
                [&](double y) { return mid.at(y, h) + width.at(y, h) + 2 + 5 * std::sin(2 * kPi * 4 * y / h); });
    setColour(cr, hex(0xf0b888), 0.8);
    cairo_fill(cr);
    // The plateau: mesas, scrub and boulders.
    for (int i = 0; i < 14; ++i) {
        const double y = rng.range(0, h), side = rng.below(2) ? 1 : -1;
        const double x = mid.at(y, h) + side * (width.at(y, h) + rng.range(40, 150)), r = rng.range(12, 30);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            peak(cr, s, x, yy, r, hex(0xe0a070), hex(0x6a3a24));
        });
    }
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, h), r = rng.range(3, 6);
        if (std::abs(x - mid.at(y, h)) < width.at(y, h) + r + 6) continue;
        wrapped(c, y, [&](double yy) { crown(cr, x, yy, r, hex(0x5a6a30)); });
    }
}

// Mission 4 and the endless mission: a frozen sea. A shelf of pack ice along the left, floes
// on dark water, and a lane broken through them.
void frozenSea(const DrawContext& c, Rng& rng) {
    cairo_t* cr = c.cr;
    const double h = c.h;
    const Winding shelf{96, 30, 1, 0.2, 12, 3, 1.0}, lane{310, 50, 1, 2.6};
    setColour(cr, hex(0x15344c));
    cairo_paint(cr);
    speckle(c, rng, 30, hex(0x1c4460), 0.6, 60);
    auto floe = [&](Rng& s, double x, double y, double r) {
        const int n = 6 + s.below(4);
        std::vector<double> px(n), py(n);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * (i + s.range(-0.3, 0.3)) / n, k = s.range(0.75, 1.1);
            px[i] = x + std::cos(a) * r * k;
            py[i] = y + std::sin(a) * r * k * 0.85;
        }
        auto outlinePath = [&](double dx, double dy) {
            cairo_move_to(cr, px[0] + dx, py[0] + dy);
            for (int i = 1; i < n; ++i) cairo_line_to(cr, px[i] + dx, py[i] + dy);
            cairo_close_path(cr);
        };
        outlinePath(4, 4);
        setColour(cr, hex(0x5a8aa8), 0.55); // the submerged foot shows through the water
        cairo_fill(cr);
        outlinePath(0, 0);
        fillLinear(cr, x - r, y - r, hex(0xffffff), x + r, y + r, hex(0xb8d4e8), 1.0, true);
        setColour(cr, hex(0x6a90b0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    // Floes on a loose grid whose rows repeat with the tile.
    const double cell = 80;
    for (double gy = 0; gy < h; gy += cell)
        for (double gx = 0; gx < c.w + cell; gx += cell) {
            const double x = gx + rng.range(-25, 25), y = gy + rng.range(-25, 25), r = rng.range(16, 40);
            Rng shape(rng.next());
            if (rng.uniform() < 0.2 || std::abs(x - lane.at(y, h)) < 44 + r) continue;
            wrapped(c, y, [&](double yy) {
                Rng s = shape;
                floe(s, x, yy, r);
            });
        }
    // Broken ice in the lane.
    for (int i = 0; i < 40; ++i) {
        const double y = rng.range(0, h), x = lane.at(y, h) + rng.range(-36, 36), r = rng.range(3, 8);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            floe(s, x, yy, r);
        });
    }
    // The shelf with its pressure ridges.
    fillBetween(c, [](double) { return -8.0; }, [&](double y) { return shelf.at(y, h); });
    fillLinear(cr, 0, 0, hex(0xf4f8fc), 120, 0, hex(0xc8dcec), 1.0);
    fillBetween(c, [&](double y) { return shelf.at(y, h) - 3; }, [&](double y) { return shelf.at(y, h) + 3; });
    setColour(cr, hex(0x7aa0c0));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        windingBand(c, 30 + 18 * k, 10, 2 + k, k * 1.7, 2.5, hex(0x9ab8d0), 0.8);
        windingBand(c, 32 + 18 * k, 10, 2 + k, k * 1.7, 1.5, hex(0xffffff), 0.9);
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
    // Stagnant pools: dull, irregular and flat, so nothing on the ground glows like a shot.
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(14, 30);
        Rng shape(rng.next());
        wrapped(c, y, [&](double yy) {
            Rng s = shape;
            blobPath(cr, s, x, yy, r * 1.4, r * 0.8);
            setColour(cr, hex(0x1a2420), 0.9);
            cairo_fill_preserve(cr);
            outline(cr, hex(0x3a3440), 2, 0.8);
            cairo_new_path(cr);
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
    case 1: jungleCoast(c, rng); break;
    case 2: desertPeaks(c, rng); break;
    case 3: canyon(c, rng); break;
    case 4: frozenSea(c, rng); break;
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

// Cumulus seen from above: round puffs heaped highest in the middle, painted as one body with a
// soft edge, then shaded as a whole, each puff lit on its upper left and greyer where it tucks
// under its neighbours to the lower right. The four frames are four shapes: a round heap, a
// long bank, a big tower and a broken cluster.
void drawCloud(const DrawContext& c) {
    cairo_t* cr = c.cr;
    Rng rng(c.seed);
    struct Shape {
        double rx, ry; // the heap's half extent, as fractions of the picture
        double size;   // radius of the middle puff, as a fraction of the picture's height
        int puffs;
        bool broken;
    };
    static const Shape shapes[] = {
        {0.32, 0.3, 0.26, 28, false}, {0.42, 0.22, 0.2, 34, false}, {0.36, 0.32, 0.3, 34, false},
        {0.42, 0.32, 0.18, 30, true},
    };
    const Shape& s = shapes[c.frame % 4];
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < s.puffs; ++i) {
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform());
        if (s.broken && d > 0.35 && std::fmod(a, kPi) < 0.5) continue; // gaps in the broken cluster
        double r = c.h * s.size * (1.0 - 0.55 * d) * rng.range(0.8, 1.1);
        const double x = c.w / 2 + std::cos(a) * d * c.w * s.rx, y = c.h / 2 + std::sin(a) * d * c.h * s.ry;
        r = std::min({r, (x - 1) / 1.25, (c.w - 1 - x) / 1.25, (y - 1) / 1.25, (c.h - 1 - y) / 1.25});
        if (r > 2) puffs.push_back({x, y, r});
    }
    // Outer puffs first, so the middle of the heap lies on top.
    std::sort(puffs.begin(), puffs.end(), [](const Puff& p, const Puff& q) { return p.r < q.r; });
    cairo_push_group(cr);
    for (const Puff& p : puffs) {
        // Opaque inside, fading over the outer part, so the edge stays soft when a cloud is
        // drawn three times its size.
        cairo_pattern_t* body = cairo_pattern_create_radial(p.x, p.y, 0, p.x, p.y, p.r * 1.25);
        cairo_pattern_add_color_stop_rgba(body, 0, 0.96, 0.97, 0.98, 1);
        cairo_pattern_add_color_stop_rgba(body, 0.7, 0.96, 0.97, 0.98, 1);
        cairo_pattern_add_color_stop_rgba(body, 1, 0.96, 0.97, 0.98, 0);
        cairo_set_source(cr, body);
        cairo_arc(cr, p.x, p.y, p.r * 1.25, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        radialBlob(cr, p.x + p.r * 0.55, p.y + p.r * 0.6, p.r * 0.85, hex(0x98a6bc), 0.3, hex(0x98a6bc), 0.0);
        radialBlob(cr, p.x - p.r * 0.25, p.y - p.r * 0.3, p.r * 0.75, {1, 1, 1}, 1.0, {1, 1, 1}, 0.0);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.92);
}

} // namespace artgen
