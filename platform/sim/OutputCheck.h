#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

// Whether a run can write the files it is asked for, looked at before it flies: results that
// cannot be written once a long sweep has flown are thrown away with it.
class OutputCheck {
public:
    // Null when every path can be written: its folder exists and takes a new file, and a path
    // that is there already is a file that opens for writing (it is not changed here).
    static std::optional<std::string> problem(const std::vector<std::string>& paths);
};

} // namespace platform::sim
