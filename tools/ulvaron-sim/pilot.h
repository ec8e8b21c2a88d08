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
    // empty while it shows nothing; `speed`: the aircraft's own speed in m/s.
    PilotControls Act(const std::vector<float>& dgs, float speed);

  private:
    float last_distance_ = -1;  // the distance the display showed last; -1 before it showed one
};
