#include "pilot.h"

#include <algorithm>

namespace {

constexpr float kTaxiSpeed = 7.0f;   // m/s, about 14 kt
constexpr float kTurnRate = 2.0f;    // degrees per second while a steering cue is shown
constexpr float kCreepSpeed = 0.5f;  // m/s in the last metre
constexpr float kSlowing = 0.2f;    // m/s of speed per metre still to go

}  // namespace

PilotControls Pilot::Act(const std::vector<float>& dgs, float) {
    PilotControls c;
    c.speed = kTaxiSpeed;
    if (dgs.size() < 5) return c;
    const int status = int(dgs[0]), lr = int(dgs[1]), track = int(dgs[2]);
    const float distance = dgs[4];
    // STOP, OK (parked), TOO FAR: stop.
    if (status >= 2) {
        c.speed = 0;
        c.stop = true;
        return c;
    }
    // A display gone dark after guiding: stop if the stop was near, else creep on straight
    // until it guides again.
    if (status == 0 && last_distance_ >= 0) {
        c.stop = last_distance_ < 1.0f;
        c.speed = c.stop ? 0 : kCreepSpeed * 2;
        return c;
    }
    if (track >= 2) last_distance_ = distance;
    // Steer as the cue says; it already weighs the deviation against the heading.
    if (lr == 1) c.turn_rate = kTurnRate;
    if (lr == 2) c.turn_rate = -kTurnRate;
    // Slow down with the distance the display counts down (it shows at most 12 m).
    if (track >= 2) c.speed = std::clamp(kSlowing * distance, kCreepSpeed, kTaxiSpeed);
    return c;
}
