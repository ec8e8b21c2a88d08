// A stand's axes in the simulator's local frame (x east, z south), as the plugin lays them:
// `lateral` metres right of the centre line and `along` metres before the stop position,
// looking along the stand heading. The programs around the plugin use it to put the aircraft
// at a stand and to measure where it stands: the tests, the benchmarks and the harness
// (tools/ulvaron-sim). The plugin measures with Stand::Frame and never includes this; that
// the two are written apart is on purpose, so the tests check the plugin's frame against a
// placement of their own.
#pragma once

#include <cmath>
#include <utility>

#include "XPLMGraphics.h"
#include "apt_airport.h"
#include "geometry.h"

// Where the aircraft's reference point is and where it heads, in the local frame.
struct AircraftPose {
    float x, z;  // local metres
    float psi;   // true heading, degrees

    // Writes the pose into the simulator's position datarefs through `set(name, value)`
    // (the substitute host's sim::SetFloat, in the programs that move the aircraft).
    template <class Set>
    void WriteWith(Set&& set) const {
        set("sim/flightmodel/position/local_x", x);
        set("sim/flightmodel/position/local_z", z);
        set("sim/flightmodel2/position/true_psi", psi);
    }
};

struct StandAxes {
    StandAxes() = default;
    // The axes of a stop position at `lat`, `lon` with true heading `hdgt`. Needs the
    // reference point of the local frame set.
    StandAxes(double lat, double lon, float hdgt)
        : s(std::sin(hdgt * kD2R)), c(std::cos(hdgt * kD2R)), hdgt(hdgt) {
        double x, y, z;
        XPLMWorldToLocal(lat, lon, 0, &x, &y, &z);
        x0 = float(x);
        z0 = float(z);
    }
    explicit StandAxes(const AptStand& stand) : StandAxes(stand.lat, stand.lon, stand.hdgt) {}

    // Local x, z of the point `lateral`, `along`.
    std::pair<float, float> ToLocal(float lateral, float along) const {
        return {x0 + c * lateral - s * along, z0 + s * lateral + c * along};
    }
    // Lateral, along of the local point x, z.
    std::pair<float, float> FromLocal(float x, float z) const {
        const float dx = x - x0, dz = z - z0;
        return {c * dx + s * dz, c * dz - s * dx};
    }

    // The aircraft whose nose wheel, `nw_z` metres ahead of its reference point, is `lateral`
    // metres right of the centre line and `nose_dist` metres before the stop position,
    // heading `local_hdgt` degrees off the stand heading.
    AircraftPose AircraftAt(float lateral, float nose_dist, float local_hdgt, float nw_z) const {
        const float lh = local_hdgt * kD2R;
        // The reference point lies nw_z behind the nose wheel, along the aircraft's heading.
        const auto [x, z] = ToLocal(lateral - nw_z * std::sin(lh), nose_dist + nw_z * std::cos(lh));
        return {x, z, hdgt + local_hdgt};
    }

    float x0 = 0, z0 = 0;  // the stop position
    float s = 0, c = 1;    // sine and cosine of the stand heading
    float hdgt = 0;        // the stand heading, degrees true
};
