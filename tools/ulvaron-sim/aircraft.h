// The user's aircraft as the harness loads it into the substitute host: a few types with
// where their wheels and pilot sit, an aircraft file with the pilot's eye, the designator and
// the gear. Their width class and kind are the plugin's (aircraft_types.h).
#pragma once

#include <span>
#include <string>

struct AircraftType {
    const char* icao;
    float nw_z, mw_z;  // nose and main wheels ahead of the reference point, m
    float ref_height;  // reference point above the ground, m
    float eye_height;  // pilot's eye above the ground, m
};

// The types the harness can fly, the A320 first.
std::span<const AircraftType> AircraftTypes();

// The type of that designator; null for one the harness does not know.
const AircraftType* FindAircraftType(const std::string& icao);

// Makes `icao` the user's aircraft: its file goes into `folder` (which ends with '/').
// Returns its type; an A320's dimensions for a designator the harness does not know.
const AircraftType& LoadUserAircraft(const std::string& folder, const std::string& icao);
