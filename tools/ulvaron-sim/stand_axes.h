// A stand's axes in the simulator's local frame (x east, z south), as the plugin lays them:
// `lateral` metres right of the centre line and `along` metres before the stop position,
// looking along the stand heading.
#pragma once

#include <cmath>
#include <utility>

#include "XPLMGraphics.h"
#include "apt_airport.h"
#include "geometry.h"

struct StandAxes {
    StandAxes() = default;
    // Needs the reference point of the local frame set.
    explicit StandAxes(const AptStand& stand) : s(std::sin(stand.hdgt * kD2R)), c(std::cos(stand.hdgt * kD2R)) {
        double x, y, z;
        XPLMWorldToLocal(stand.lat, stand.lon, 0, &x, &y, &z);
        x0 = float(x);
        z0 = float(z);
    }

    // Local x, z of the point `lateral`, `along`.
    std::pair<float, float> ToLocal(float lateral, float along) const {
        return {x0 + c * lateral - s * along, z0 + s * lateral + c * along};
    }
    // Lateral, along of the local point x, z.
    std::pair<float, float> FromLocal(float x, float z) const {
        const float dx = x - x0, dz = z - z0;
        return {c * dx + s * dz, c * dz - s * dx};
    }

    float x0 = 0, z0 = 0;  // the stop position
    float s = 0, c = 1;    // sine and cosine of the stand heading
};
