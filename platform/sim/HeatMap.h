#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

// A table of rates drawn as a PNG: one coloured cell per value on the RateScale (orange for 0,
// pale for one half, purple for 1), with the value in percent written in the cell. Columns come in groups (a plane
// and its refits): the group's label spans its columns, the column's label sits under it.
class HeatMap {
public:
    using Colour = std::array<double, 3>;  // red, green, blue in 0..1

    struct Table {
        std::string title;
        std::string rowHeading;             // over the row labels
        std::vector<std::string> rowLabels;
        std::vector<std::string> groupLabels;
        std::vector<std::string> columnLabels;  // within a group; every group has them all
        // values[row][group * columnLabels.size() + column], each 0..1; none: not flown
        std::vector<std::vector<std::optional<double>>> values;
    };

    // The cell geometry, in pixels.
    static constexpr int kCellWidth = 46;
    static constexpr int kCellHeight = 34;
    static constexpr int kLeft = 80;
    static constexpr int kTop = 86;
    static constexpr int kGroupGap = 4;

    static Colour colourOf(double rate);
    // Where the cell's top-left corner is drawn.
    static std::array<int, 2> cellOrigin(const Table& table, size_t row, size_t column);
    static std::array<int, 2> pictureSize(const Table& table);

    // False with `error` when the picture cannot be drawn or written.
    static bool write(const Table& table, const std::string& path, std::string& error);
};

} // namespace platform::sim
