// One arrival flown through the loaded plugin: the aircraft waits on the ground at the
// stand's airport with its beacon on, the plugin activates after its dead time, the aircraft
// taxis up the stand's centre line and stops where the DGS shows the stop, sets the parking
// brake and switches the beacon off. What the pilot would see is printed as it changes.
#pragma once

#include <ostream>
#include <string>

#include "sim_host.h"

struct ArrivalOptions {
    std::string airport;
    std::string stand;
    std::string type = "A320";
    float from = 150.0f;   // metres of nose wheel before the stop position
    float offset = 0.0f;   // metres to the right of the centre line
    bool manual = false;   // Manual mode: activation by the plugin's command
    bool verbose = false;  // also print the simulator log as it grows
};

// Needs the airport table filled from `xp_root` and the world reset. Returns the exit code.
int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& options,
               std::ostream& out);
