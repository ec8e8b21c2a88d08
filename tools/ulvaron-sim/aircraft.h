// The user's aircraft as the harness loads it into the substitute host: a few types with
// their ICAO width class and where their wheels and pilot sit, an aircraft file with the
// pilot's eye, the designator and the gear.
#pragma once

#include <string>

struct AircraftType {
    const char* icao;
    char width_class;  // ICAO width class by wingspan, 'A' to 'F'
    float nw_z, mw_z;  // nose and main wheels ahead of the reference point, m
    float ref_height;  // reference point above the ground, m
    float eye_height;  // pilot's eye above the ground, m
};

// The type of that designator; null for one the harness does not know.
const AircraftType* FindAircraftType(const std::string& icao);

// The harness's type of ICAO width class `width_class` ('A' to 'F'); the A320 for any other.
const AircraftType& TypeOfClass(char width_class);

// Makes `icao` the user's aircraft: its file goes into `folder` (which ends with '/').
// Returns its type; an A320's dimensions for a designator the harness does not know.
const AircraftType& LoadUserAircraft(const std::string& folder, const std::string& icao);
