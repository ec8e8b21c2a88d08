// What a DGS shows, as one line of words for a person reading the harness's output: the
// pilot's words first (type, steering cue, distance, STOP, OK, TOO FAR), then the codes a tester
// needs, from the values the plugin feeds the DGS object.
#pragma once

#include <string>
#include <vector>

// `values` in the order of the DGS datarefs: status, lr, track, azimuth, distance,
// icao_0..icao_3, brightness, slow (the last may be missing).
// "A320  ◀ steer left    12.0 m" for a VDGS (SLOW in place of the type while the aircraft closes
// too fast; STOP, OK, TOO FAR; "dark"); the marshaller's signal for a marshaller.
std::string DgsWords(const std::vector<float>& values, bool marshaller);

// "dgs  WORDS  status S track T lr L azimuth A distance D", the words padded so that the codes
// of successive lines line up.
std::string DgsLine(const std::vector<float>& values, bool marshaller);
