// What a DGS shows, drawn as text for a terminal: the VDGS display (aircraft type,
// closing-rate bar, azimuth, steering arrows, STOP / OK / TOO FAR) or the marshaller's
// signal, from the values the plugin feeds the DGS object.
#pragma once

#include <string>
#include <vector>

// `values` in the order of the DGS datarefs: status, lr, track, azimuth, distance,
// icao_0..icao_3, brightness, slow (SLOW in place of the type, the marshaller's "slow down").
std::vector<std::string> VdgsFace(const std::vector<float>& values);
std::string MarshallerSignal(const std::vector<float>& values);
// Whether the values ask for SLOW.
bool ShowsSlow(const std::vector<float>& values);
