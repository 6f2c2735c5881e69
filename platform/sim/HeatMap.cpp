#include "platform/sim/HeatMap.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/sim/RateScale.h"

namespace platform::sim {

namespace {

constexpr HeatMap::Colour kNotFlown{0.85, 0.85, 0.85};
constexpr int kRight = 16;
constexpr int kBottom = 40;

size_t columnsOf(const HeatMap::Table& t) { return t.groupLabels.size() * std::max<size_t>(t.columnLabels.size(), 1); }

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, bool bold = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, s.c_str());
}

void drawCell(cairo_t* cr, const HeatMap::Table& t, size_t row, size_t column) {
    const std::optional<double>& value = t.values[row][column];
    const auto [x, y] = HeatMap::cellOrigin(t, row, column);
    const HeatMap::Colour c = value ? HeatMap::colourOf(*value) : kNotFlown;
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    cairo_rectangle(cr, x, y, HeatMap::kCellWidth - 1, HeatMap::kCellHeight - 1);
    cairo_fill(cr);
    if (!value) return;
    const double ink = RateScale::wantsDarkInk(c) ? 0.1 : 1.0;
    cairo_set_source_rgb(cr, ink, ink, ink);
    char figure[8];
    std::snprintf(figure, sizeof figure, "%d", static_cast<int>(std::lround(*value * 100.0)));
    text(cr, figure, x + HeatMap::kCellWidth / 2.0, y + HeatMap::kCellHeight / 2.0, 13, true);
}

void drawLabels(cairo_t* cr, const HeatMap::Table& t) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, t.title, HeatMap::pictureSize(t)[0] / 2.0, 22, 15, true);
    const size_t perGroup = std::max<size_t>(t.columnLabels.size(), 1);
    for (size_t g = 0; g < t.groupLabels.size(); ++g) {
        const auto [x0, y0] = HeatMap::cellOrigin(t, 0, g * perGroup);
        const double width = static_cast<double>(perGroup * HeatMap::kCellWidth);
        text(cr, t.groupLabels[g], x0 + width / 2, y0 - 34, 12, true);
        for (size_t c = 0; c < t.columnLabels.size(); ++c)
            text(cr, t.columnLabels[c], x0 + (static_cast<double>(c) + 0.5) * HeatMap::kCellWidth, y0 - 14, 11);
    }
    text(cr, t.rowHeading, HeatMap::kLeft / 2.0, HeatMap::kTop - 14, 11, true);
    for (size_t r = 0; r < t.rowLabels.size(); ++r) {
        const auto [x, y] = HeatMap::cellOrigin(t, r, 0);
        (void)x;
        text(cr, t.rowLabels[r], HeatMap::kLeft / 2.0, y + HeatMap::kCellHeight / 2.0, 12, true);
    }
}

void drawScale(cairo_t* cr, const HeatMap::Table& t) {
    const int y = HeatMap::pictureSize(t)[1] - kBottom + 12;
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        const HeatMap::Colour c = HeatMap::colourOf(i / static_cast<double>(steps));
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_rectangle(cr, HeatMap::kLeft + i * 24, y, 23, 14);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, "0 %", HeatMap::kLeft - 18, y + 7, 10);
    text(cr, "100 % won", HeatMap::kLeft + (steps + 1) * 24 + 30, y + 7, 10);
}

} // namespace

HeatMap::Colour HeatMap::colourOf(double rate) { return RateScale::of(rate); }

std::array<int, 2> HeatMap::cellOrigin(const Table& table, size_t row, size_t column) {
    const size_t perGroup = std::max<size_t>(table.columnLabels.size(), 1);
    const auto group = static_cast<int>(column / perGroup);
    return {kLeft + static_cast<int>(column) * kCellWidth + group * kGroupGap, kTop + static_cast<int>(row) * kCellHeight};
}

std::array<int, 2> HeatMap::pictureSize(const Table& table) {
    const size_t columns = columnsOf(table);
    const int groups = static_cast<int>(table.groupLabels.size());
    return {kLeft + static_cast<int>(columns) * kCellWidth + std::max(groups - 1, 0) * kGroupGap + kRight,
            kTop + static_cast<int>(table.rowLabels.size()) * kCellHeight + kBottom};
}

bool HeatMap::write(const Table& table, const std::string& path, std::string& error) {
    const size_t columns = columnsOf(table);
    for (const auto& row : table.values) {
        if (row.size() != columns) {
            error = "the heat map's rows do not have one value per column";
            return false;
        }
    }
    if (table.values.size() != table.rowLabels.size()) {
        error = "the heat map needs one label per row";
        return false;
    }
    const auto [width, height] = pictureSize(table);
    bool written = false;
    {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        for (size_t r = 0; r < table.values.size(); ++r)
            for (size_t c = 0; c < columns; ++c) drawCell(cr.get(), table, r, c);
        drawLabels(cr.get(), table);
        drawScale(cr.get(), table);
        cairo_surface_flush(surface.get());
        written = cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    // The font caches the figures filled would outlive the program; the next picture builds
    // them anew.
    cairo_debug_reset_static_data();
    FcFini();
    if (!written) error = "cannot write the heat map '" + path + "'";
    return written;
}

} // namespace platform::sim
