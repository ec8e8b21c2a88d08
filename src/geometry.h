// Angles as the plugin holds them: degrees, turned into radians by one factor, differences
// reduced into (-180, 180].
#pragma once

#include <cmath>

constexpr float kD2R = 0.017453292f;

// Reduces degrees into (-180, 180].
template <typename Real>
Real RA(Real angle) {
    // Most angles are in range already, where the remainder would return them unchanged.
    if (angle > Real(-180) && angle <= Real(180)) return angle;
    angle = std::fmod(angle, Real(360));
    if (angle > Real(180)) return angle - Real(360);
    if (angle <= Real(-180)) return angle + Real(360);
    return angle;
}
