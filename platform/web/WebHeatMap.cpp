// The browser build has no cairo: a sweep run in the page writes its tables but no picture.
#include "platform/sim/HeatMap.h"

namespace platform::sim {

bool HeatMap::write(const Table&, const std::string& path, std::string& error) {
    error = "this build draws no heat maps ('" + path + "' not written)";
    return false;
}

} // namespace platform::sim
