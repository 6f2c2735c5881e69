#include "tools/artgen/IconArt.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <filesystem>
#include <system_error>

#include "tools/artgen/DrawKit.h"
#include "tools/artgen/ImageWriter.h"

namespace artgen {

namespace {

const Rgb kNight = hex(0x0b1433);
const Rgb kDusk = hex(0x23407a);
const Rgb kInk = hex(0x070b18);
const Rgb kSteel = hex(0xdfe6ee);
const Rgb kSteelShadow = hex(0x8b99ab);
const Rgb kRed = hex(0xff2a2a);
const Rgb kFlame = hex(0xffb020);
const Rgb kFlameCore = hex(0xfff4b0);
const Rgb kCanopy = hex(0x36d6ff);
const Rgb kTracer = hex(0xffe040);

// Everything below is laid out on a 100 x 100 grid; the jet points up along x = 50.
void badge(cairo_t* cr) {
    roundedRect(cr, 3, 3, 94, 94, 18);
    fillLinear(cr, 0, 3, kNight, 0, 97, kDusk, 1.0, true);
    outline(cr, kInk, 3);
    cairo_new_path(cr);
}

// Afterburners below the tail, kept inside the badge.
void exhaust(cairo_t* cr) {
    cairo_save(cr);
    roundedRect(cr, 4.5, 4.5, 91, 91, 16.5);
    cairo_clip(cr);
    for (double x : {46.5, 53.5}) {
        cairo_save(cr);
        cairo_translate(cr, x, 92);
        cairo_scale(cr, 3.4, 7.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, kFlame);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, x, 91);
        cairo_scale(cr, 1.7, 4.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, kFlameCore);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void tracers(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.2);
    setColour(cr, kTracer);
    for (double x : {27.0, 73.0}) {
        cairo_move_to(cr, x, 46);
        cairo_line_to(cr, x, 33);
        cairo_move_to(cr, x, 26);
        cairo_line_to(cr, x, 15);
    }
    cairo_stroke(cr);
}

// One outline for the whole airframe, so the dark rim runs round the silhouette only.
void airframePath(cairo_t* cr) {
    polygon(cr, {50, 6,                       // nose
                 55, 22, 56, 40,              // right side of the fuselage
                 90, 60, 90, 68, 57, 64,      // right wing
                 57, 72, 71, 82, 71, 88, 57, 85, // right tailplane
                 55, 90, 45, 90,              // tail
                 43, 85, 29, 88, 29, 82, 43, 72, // left tailplane
                 43, 64, 10, 68, 10, 60,      // left wing
                 44, 40, 45, 22});
}

void airframe(cairo_t* cr, bool details) {
    airframePath(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outline(cr, kInk, details ? 5 : 7);
    fillLinear(cr, 30, 0, kSteel, 70, 0, kSteelShadow, 1.0, false);
    // Red wing tips and fin tops: the bright accent that keeps the jet warlike at 16 px.
    setColour(cr, kRed);
    polygon(cr, {90, 60, 90, 68, 78, 66, 78, 53});
    polygon(cr, {10, 60, 10, 68, 22, 66, 22, 53});
    cairo_fill(cr);
    // A darker spine so the fuselage reads as a body, not a cross.
    setColour(cr, kSteelShadow);
    polygon(cr, {50, 30, 53, 44, 53, 84, 47, 84, 47, 44});
    cairo_fill(cr);
    if (details) {
        setColour(cr, kRed);
        polygon(cr, {57, 72, 71, 82, 71, 88, 65, 86, 57, 79});
        polygon(cr, {43, 72, 29, 82, 29, 88, 35, 86, 43, 79});
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 50, 28);
    cairo_scale(cr, 3.2, 7.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, kCanopy);
    cairo_fill_preserve(cr);
    outline(cr, kInk, 1.5);
    cairo_new_path(cr);
}

bool writeSvg(const std::string& path, int size) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    drawGameIcon(DrawContext{cr, double(size), double(size)});
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

using IconPainter = void (*)(const DrawContext&);

bool writeSizedPng(const std::string& path, int size, IconPainter paint = drawGameIcon) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    paint(DrawContext{cr, double(size), double(size)});
    cairo_destroy(cr);
    const bool ok = writePng(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 32, 48, 64, 128, 256};
    return sizes;
}

void drawGameIcon(const DrawContext& c) {
    cairo_t* cr = c.cr;
    const bool details = c.w >= 32;
    cairo_save(cr);
    cairo_scale(cr, c.w / 100.0, c.h / 100.0);
    badge(cr);
    exhaust(cr);
    if (details) tracers(cr);
    airframe(cr, details);
    cairo_restore(cr);
}

void drawMaskableIcon(const DrawContext& c) {
    // The wing tips reach 41 units from the centre; at 0.75 they sit well inside the 40-unit circle.
    constexpr double kSafeScale = 0.75;
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_scale(cr, c.w / 100.0, c.h / 100.0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    fillLinear(cr, 0, 0, kNight, 0, 100, kDusk, 1.0, false);
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, kSafeScale, kSafeScale);
    cairo_translate(cr, -50, -50);
    exhaust(cr);
    tracers(cr);
    airframe(cr, true);
    cairo_restore(cr);
}

std::vector<std::string> writeWebIcons(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<std::string> failed;
    for (int size : {192, 512}) {
        const std::string side = std::to_string(size);
        const std::string plain = (fs::path(dir) / ("icon-" + side + ".png")).string();
        const std::string maskable = (fs::path(dir) / ("icon-maskable-" + side + ".png")).string();
        if (!writeSizedPng(plain, size)) failed.push_back(plain);
        if (!writeSizedPng(maskable, size, drawMaskableIcon)) failed.push_back(maskable);
    }
    return failed;
}

std::vector<std::string> writeIconTheme(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    std::vector<std::string> failed;
    auto place = [&](const std::string& sub, const std::string& file) {
        const fs::path folder = fs::path(dir) / "hicolor" / sub / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        return (folder / file).string();
    };
    for (int size : iconSizes()) {
        const std::string side = std::to_string(size);
        const std::string path = place(side + "x" + side, name + ".png");
        if (!writeSizedPng(path, size)) failed.push_back(path);
    }
    const std::string svg = place("scalable", name + ".svg");
    if (!writeSvg(svg, 256)) failed.push_back(svg);
    return failed;
}

} // namespace artgen
