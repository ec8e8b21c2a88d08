#include "pilot.h"

#include <algorithm>
#include <cmath>

#include "dgs_datarefs.h"

namespace {

constexpr float kTaxiSpeed = 7.0f;   // m/s, about 14 kt, while the display shows no distance
constexpr float kTurnRate = 3.0f;    // degrees per second while turning
constexpr float kCueTurn = 2.0f;     // degrees turned for a new steering cue, and as much more
                                     // each time the same cue is still shown
constexpr float kCuePeriod = 2.0f;   // seconds after which a cue still shown is taken afresh
constexpr float kLineGain = 2.0f;    // degrees of heading towards the start line per metre off it
constexpr float kLineMaxCut = 5.0f;  // degrees at most across the start line
constexpr float kLineSettle = 1.0f;  // seconds in which the heading wanted for the line is taken
constexpr float kCreepSpeed = 0.5f;  // m/s in the last metres
constexpr float kSlowing = 0.15f;    // m/s of speed per metre still to go
constexpr float kDarkSpeed = 1.0f;   // m/s while the display is dark after guiding
constexpr float kDarkStop = 0.3f;    // m of reckoned distance at which a dark display means stop
constexpr float kShownMax = 12.0f;   // the display counts down from 12 m at most

// The turn rate that brings the aircraft back onto its start line and along it.
float HoldLine(const LineView& line) {
    const float wanted = std::clamp(-kLineGain * line.lateral, -kLineMaxCut, kLineMaxCut);
    return std::clamp((wanted - line.heading) / kLineSettle, -kTurnRate, kTurnRate);
}

}  // namespace

float Pilot::SteerByCue(int lr, float seconds) {
    cue_seconds_ += seconds;
    if (lr != cue_) {
        cue_ = lr;
        cue_repeats_ = 0;
        cue_seconds_ = 0;
        cue_turned_ = 0;
    } else if (cue_seconds_ >= kCuePeriod) {
        ++cue_repeats_;
        cue_seconds_ = 0;
        cue_turned_ = 0;
    }
    if (lr != 1 && lr != 2) return 0;
    const float turn = std::min(kCueTurn * float(1 + cue_repeats_), kTurnRate * kCuePeriod);
    const float step = std::min(kTurnRate * seconds, turn - cue_turned_);
    if (step <= 0) return 0;
    cue_turned_ += step;
    return (lr == 1 ? step : -step) / seconds;
}

PilotControls Pilot::Act(const std::vector<float>& dgs, float speed, float seconds,
                         const LineView& line) {
    PilotControls c;
    if (reckoned_distance_ >= 0)
        reckoned_distance_ = std::max(0.0f, reckoned_distance_ - speed * seconds);
    const int status = dgs.size() == obj8::kDgsValueCount ? int(dgs[0]) : 0;
    if (status == 1 && dgs[obj8::kDgsSlowValue] == 1.0f)
        hurry_speed_ = 0;  // SLOW: as usual from now on
    // STOP, OK (parked), TOO FAR: stop.
    if (status >= 2) {
        c.stop = true;
        return c;
    }
    const int track = status == 1 ? int(dgs[2]) : 0;
    if (!guided_ && track < 2) {
        // Nothing to steer by yet: along the start line at taxi speed.
        c.speed = hurry_speed_ > 0 ? hurry_speed_ : kTaxiSpeed;
        c.turn_rate = HoldLine(line);
        return c;
    }
    if (status == 0) {
        // A display gone dark after guiding: go on slowly and straight, and stop where the
        // stop should be if the count-down had begun.
        c.stop = reckoned_distance_ >= 0 && reckoned_distance_ < kDarkStop;
        c.speed = c.stop ? 0 : kDarkSpeed;
        return c;
    }
    c.turn_rate = SteerByCue(int(dgs[1]), seconds);
    c.speed = kTaxiSpeed;
    if (track >= 2) {
        guided_ = true;
        const float distance = dgs[4];
        // The shown distance is only a lower bound while it stands at its maximum.
        reckoned_distance_ = distance < kShownMax ? std::max(0.0f, distance) : -1.0f;
        // Slow down with the distance the display counts down.
        c.speed = std::clamp(kSlowing * distance, kCreepSpeed, kTaxiSpeed);
    }
    if (hurry_speed_ > 0) c.speed = hurry_speed_;
    return c;
}
