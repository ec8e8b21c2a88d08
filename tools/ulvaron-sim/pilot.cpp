#include "pilot.h"

#include <algorithm>

namespace {

constexpr float kTaxiSpeed = 7.0f;   // m/s, about 14 kt, while the display shows no distance
constexpr float kTurnRate = 3.0f;    // degrees per second while a steering cue is shown
constexpr float kCreepSpeed = 0.5f;  // m/s in the last metres
constexpr float kSlowing = 0.15f;    // m/s of speed per metre still to go
constexpr float kDarkSpeed = 1.0f;   // m/s while the display is dark after guiding
constexpr float kDarkStop = 0.3f;    // m of reckoned distance at which a dark display means stop
constexpr float kShownMax = 12.0f;   // the display counts down from 12 m at most

}  // namespace

PilotControls Pilot::Act(const std::vector<float>& dgs, float speed, float seconds) {
    PilotControls c;
    if (reckoned_distance_ >= 0) reckoned_distance_ = std::max(0.0f, reckoned_distance_ - speed * seconds);
    const int status = dgs.size() == 10 ? int(dgs[0]) : 0;
    // STOP, OK (parked), TOO FAR: stop.
    if (status >= 2) {
        c.stop = true;
        return c;
    }
    if (status == 0) {
        c.speed = kTaxiSpeed;
        if (!guided_) return c;
        // A display gone dark after guiding: go on slowly and straight, and stop where the
        // stop should be if the count-down had begun.
        c.stop = reckoned_distance_ >= 0 && reckoned_distance_ < kDarkStop;
        c.speed = c.stop ? 0 : kDarkSpeed;
        return c;
    }
    const int lr = int(dgs[1]), track = int(dgs[2]);
    const float distance = dgs[4];
    // Steer as the cue says; it already weighs the deviation against the heading.
    if (lr == 1) c.turn_rate = kTurnRate;
    if (lr == 2) c.turn_rate = -kTurnRate;
    c.speed = kTaxiSpeed;
    if (track >= 2) {
        guided_ = true;
        // The shown distance is only a lower bound while it stands at its maximum.
        reckoned_distance_ = distance < kShownMax ? std::max(0.0f, distance) : -1.0f;
        // Slow down with the distance the display counts down.
        c.speed = std::clamp(kSlowing * distance, kCreepSpeed, kTaxiSpeed);
    }
    return c;
}
