// Angles as the plugin holds them: degrees, turned into radians by one factor, differences
// reduced into (-180, 180].
#pragma once

#include <cmath>

constexpr float kD2R = 0.017453292f;

// Reduces degrees into (-180, 180].
template <typename Real>
Real RA(Real angle) {
    angle = std::fmod(angle, Real(360));
    if (angle > Real(180)) return angle - Real(360);
    if (angle <= Real(-180)) return angle + Real(360);
    return angle;
}
