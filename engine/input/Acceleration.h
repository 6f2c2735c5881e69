#pragma once

namespace engine {

// Accelerometer reading in g, device axes.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

} // namespace engine
