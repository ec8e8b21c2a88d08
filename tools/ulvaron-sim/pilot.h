// A simple pilot who taxis into a stand from what its DGS shows and nothing else: the
// steering cue for the line, the distance for the speed, STOP to stop. Until the display
// guides, the pilot keeps to the line it started on.
#pragma once

#include <vector>

struct PilotControls {
    float speed = 0;      // m/s the pilot taxis at
    float turn_rate = 0;  // degrees per second, positive clockwise
    bool stop = false;    // the DGS said stop: brake now
};

// The aircraft against the line the pilot started on (the painted lead-in line it is on, or
// its own start track where none leads to the stand): the nose wheel `lateral` metres right
// of it and the heading `heading` degrees off it, positive clockwise.
struct LineView {
    float lateral = 0, heading = 0;
};

class Pilot {
  public:
    // `dgs`: the ten values of the stand's DGS (status, lr, track, azimuth, distance, ...),
    // empty while it shows nothing; `speed`: the aircraft's own speed in m/s; `seconds`:
    // the time since the previous call; `line`: where the start line lies.
    PilotControls Act(const std::vector<float>& dgs, float speed, float seconds,
                      const LineView& line);

    // Closes at `speed` m/s, whatever the display counts down, until it shows SLOW; then as
    // usual.
    void Hurry(float speed) { hurry_speed_ = speed; }

  private:
    // Steers as the cue says, a few degrees at a time, more while the same cue stays: the
    // display weighs the deviation against the heading anew only every few seconds, so a
    // pilot who turned on until the cue changes would weave across the line.
    float SteerByCue(int lr, float seconds);

    bool guided_ = false;    // the display has shown azimuth and distance
    float hurry_speed_ = 0;  // m/s while hurrying, 0 once not (or never)
    // The distance still to go as the pilot reckons it from the last distance shown and
    // the own speed since; negative while the display has not counted down.
    float reckoned_distance_ = -1;
    int cue_ = 0;            // the steering cue being followed: 0 none, 1 right, 2 left
    int cue_repeats_ = 0;    // times the same cue was taken afresh
    float cue_seconds_ = 0;  // since the cue appeared or was last taken afresh
    float cue_turned_ = 0;   // degrees turned for it since
};
