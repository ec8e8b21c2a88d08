// What the guidance knows of the user's aircraft: its type designator and size, wheel
// positions, pilot eye height, helicopter flag and two per-type options, read at each load;
// and the beacon (or engine) state, debounced in time.
#pragma once

#include <string>

#include "aircraft_types.h"

class Plane {
  public:
    // Beacon debouncer.
    int beacon_state = 0;     // the debounced state, 0 or 1
    int beacon_last_pos = 0;  // the switch as the previous reading saw it
    float beacon_off_ts = 0;  // `now` when the switch was last seen going off
    float beacon_on_ts = 0;   // `now` when the switch was last seen going on

    std::string icao;                  // four characters: A-Z, 0-9 or blank
    bool use_engine_running = false;   // listed in acf_use_engine_running.txt
    bool dont_connect_jetway = false;  // listed in acf_dont_connect_jetway.txt
    float nw_z = 0;                    // nose wheel ahead of the reference point, m
    float mw_z = 0;                    // main wheels ahead of the reference point, m
    float pe_y_0 = 0;                  // pilot eye above the centre of gravity, m
    bool pe_y_0_valid = false;         // pe_y_0 came from the aircraft file
    bool is_helicopter = false;
    AircraftSize size;  // from the type table; nothing known for a type it lacks

    // Reads the newly loaded user aircraft.
    void PlaneLoadedCb();

    // Starts the debouncer from the switch's present position.
    void ResetBeacon();
    // One reading: true while the beacon is on (for listed types: while an engine runs).
    bool BeaconState();
};

extern Plane plane;

// True when a line of the file at `path` (LF or CRLF) equals `icao`.
bool FindIcaoInFile(const std::string& icao, const std::string& path);
