// Scenarios flown through the loaded plugin. An arrival: the aircraft waits on the ground at
// the stand's airport with its beacon on, the plugin activates after its dead time, the
// aircraft taxis up the stand's centre line and stops where the DGS shows the stop, sets the
// parking brake and switches the beacon off; what the pilot would see is printed as it
// changes. A window picture: the same start, then the control window drawn into a PNG.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim_host.h"

// How an arrival reaches the stand's line. kRandom and kAligned start on a straight line,
// `from` metres out, `offset` aside and `heading_error` degrees off (kAligned within a pilot's
// lining-up: 2 m and 3 degrees); kTurnIn starts on a taxilane across the stand's line `from`
// metres out, `offset` metres along it before the turn (positive: coming from the right),
// and turns onto the line with a 25 m radius.
enum class StartKind {
    kRandom,
    kAligned,
    kTurnIn
};

// "random", "aligned" or "turn-in"; false for anything else.
bool ParseStartKind(const std::string& text, StartKind& kind);
const char* StartKindName(StartKind kind);

// A pick of the stand from the cockpit: a press of the command "Ulvaron/" + `what`
// ("next_stand", ...), or `what` written to "Ulvaron/selected_stand".
struct CockpitPick {
    bool write = false;
    std::string what;
};

struct ArrivalOptions {
    std::string airport;
    std::string stand;
    std::string type = "A320";
    float from = 150.0f;         // metres of nose wheel before the stop position
    float offset = 0.0f;         // metres to the right of the centre line
    bool manual = false;         // Manual mode: activation by the plugin's command
    std::string select;          // a stand picked in the control window before the taxi
    bool pilot = false;          // a pilot model flies from what the DGS shows
    bool cycle_dgs = false;      // the pilot switches the stand's DGS once it is engaged
    std::string frames;          // a folder for a picture of the DGS at each change
    float heading_error = 0.0f;  // degrees off the stand's heading at the start
    StartKind starts = StartKind::kRandom;
    bool verbose = false;  // also print the simulator log as it grows

    bool fast = false;               // closing at 5 m/s until the DGS shows SLOW
    std::vector<CockpitPick> picks;  // in order, after the start (and --select)
};

struct WindowOptions {
    std::string airport;
    std::string stand;   // where the aircraft waits; the airport's first stand if empty
    std::string select;  // a stand picked in the window before it is drawn
    std::string png;
    bool verbose = false;
};

// Needs the airport table filled from `xp_root` and the world reset. Returns the exit code.
struct SweepOptions {
    std::string airport;
    int count = 20;
    unsigned seed = 1;
    std::optional<unsigned> replay;  // fly only the arrival with this seed, as a failure names it
    StartKind starts = StartKind::kRandom;
};

// `count` pilot arrivals of an A320 at random stands of the airport that can take it, from
// starts of one kind: random (60 to 150 m out, up to 6 m aside, up to 10 degrees off), aligned
// (60 to 150 m out, up to 2 m aside, up to 3 degrees off) or turn-in (from a taxilane 50 to
// 95 m out). Prints each arrival that failed or whose display was taken over by another stand,
// with its seed, and a summary line. With `replay`, the one arrival of that seed, showing what it
// sees.
int Sweep(const std::string& xp_root, const std::string& plugin_path, const SweepOptions& options,
          std::ostream& out);

struct DemoOptions {
    std::string airport = "DAAG";
    std::string stand = "W 12";
    bool in_place = false;  // redraw the DGS in place, for a terminal
    float speedup = 0;      // times the simulator's pace; 0 as fast as it can
    bool verbose = false;
};

// The demo: a landing roll on the stand's centre line, the taxi in and the docking, with the
// DGS drawn as the pilot sees it.
int FlyDemo(const std::string& xp_root, sim::PluginBinary& plugin, const DemoOptions& options,
            std::ostream& out);

int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& options,
               std::ostream& out);
int DrawWindow(const std::string& xp_root, sim::PluginBinary& plugin, const WindowOptions& options,
               std::ostream& out);
