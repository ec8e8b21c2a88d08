// A simple pilot who taxis into a stand from what its DGS shows and nothing else: the
// steering cue and the azimuth for the line, the distance for the speed, STOP to stop.
#pragma once

#include <vector>

struct PilotControls {
    float speed = 0;      // m/s the pilot taxis at
    float turn_rate = 0;  // degrees per second, positive clockwise
    bool stop = false;    // the DGS said stop: brake now
};

class Pilot {
  public:
    // `dgs`: the ten values of the stand's DGS (status, lr, track, azimuth, distance, ...),
    // empty while it shows nothing; `speed`: the aircraft's own speed in m/s; `seconds`:
    // the time since the previous call.
    PilotControls Act(const std::vector<float>& dgs, float speed, float seconds);

  private:
    bool guided_ = false;  // the display has shown azimuth and distance
    // The distance still to go as the pilot reckons it from the last distance shown and
    // the own speed since; negative while the display has not counted down.
    float reckoned_distance_ = -1;
};
