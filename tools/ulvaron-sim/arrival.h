// Scenarios flown through the loaded plugin. An arrival: the aircraft waits on the ground at
// the stand's airport with its beacon on, the plugin activates after its dead time, the
// aircraft taxis up the stand's centre line and stops where the DGS shows the stop, sets the
// parking brake and switches the beacon off; what the pilot would see is printed as it
// changes. A window picture: the same start, then the control window drawn into a PNG.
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
    std::string select;    // a stand picked in the control window before the taxi
    bool verbose = false;  // also print the simulator log as it grows
};

struct WindowOptions {
    std::string airport;
    std::string stand;   // where the aircraft waits; the airport's first stand if empty
    std::string select;  // a stand picked in the window before it is drawn
    std::string png;
    bool verbose = false;
};

// Needs the airport table filled from `xp_root` and the world reset. Returns the exit code.
int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& options,
               std::ostream& out);
int DrawWindow(const std::string& xp_root, sim::PluginBinary& plugin, const WindowOptions& options,
               std::ostream& out);
