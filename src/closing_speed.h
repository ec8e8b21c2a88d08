// The SLOW warning of a docking: the speed at which the nose wheel closes on the stop
// position along the stand's line, from the change of its distance between docking steps,
// smoothed, and the warning it raises near the stop. Plain arithmetic: no allocation, no
// host call.
#pragma once

class ClosingSpeed {
  public:
    // Within kSlowRange metres of the stop, a closing speed above kSlowOn m/s shows SLOW, until
    // it is back under kSlowOff m/s.
    static constexpr float kSlowRange = 30.0f;
    static constexpr float kSlowOn = 3.0f;
    static constexpr float kSlowOff = 2.5f;
    // The speed follows the measured one with this time constant (s): a few docking steps.
    static constexpr float kSmoothing = 0.5f;

    // Forgets the distances seen: the next step measures anew. For a new stand, whose
    // distance is not the old one's.
    void Reset() { *this = ClosingSpeed{}; }

    // One docking step at simulator time `now` (s), the nose wheel `distance` metres short of
    // the stop; `guiding`: the stand guides the aircraft. Returns whether SLOW shows.
    bool Step(float now, float distance, bool guiding) {
        if (measured_) {
            const float dt = now - last_time_;
            if (dt <= 0.0f) return slow_;  // no time has passed: nothing to measure
            const float measured = (last_distance_ - distance) / dt;
            speed_ += (measured - speed_) * dt / (kSmoothing + dt);
        }
        measured_ = true;
        last_time_ = now;
        last_distance_ = distance;
        if (!guiding || distance > kSlowRange)
            slow_ = false;
        else if (speed_ > kSlowOn)
            slow_ = true;
        else if (speed_ < kSlowOff)
            slow_ = false;
        return slow_;
    }

    float speed() const { return speed_; }  // m/s, positive while closing
    bool slow() const { return slow_; }

  private:
    bool measured_ = false;  // a distance has been seen since the last reset
    float last_time_ = 0.0f, last_distance_ = 0.0f;
    float speed_ = 0.0f;
    bool slow_ = false;
};
