// Scenarios flown through the loaded plugin. An arrival: the aircraft waits on the ground at
// the stand's airport with its beacon on, the plugin activates after its dead time, the
// aircraft taxis up the stand's centre line and stops where the DGS shows the stop, sets the
// parking brake and switches the beacon off; what the pilot would see is printed as it
// changes. A window picture: the same start, then the control window drawn into a PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "apt_airport.h"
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

// Where an arrival starts, as the start kinds of StartKind read it.
struct StartPlace {
    StartKind kind = StartKind::kRandom;
    float from = 150.0f, offset = 0.0f, heading_error = 0.0f;
};

// The service moved to another stand after the own stand's display had guided.
struct Takeover {
    std::string by;   // the stand served from then on
    float nose_dist;  // metres of the nose wheel short of the own stop
};

// Where the aircraft stands at its stand, from the substitute host's world: the nose wheel's
// distance before (positive) or past the stop position and its distance right of the centre
// line; and whether the plugin served that stand.
struct StopPlace {
    float nose_dist, nose_lateral;
    bool served;
};

// One pilot arrival, as the harness measured it.
struct PilotArrival {
    bool ok = false;  // parked at its own stand, in the stop window, with one jetway command
    int jetways = 0;
    StopPlace stop{};
    // The stand served when the taxi ended, or when the nose wheel left the stop window past
    // the stop.
    std::string served;
    std::vector<Takeover> takeovers;
    bool slow = false;  // a DGS showed SLOW
    bool dark = false;  // the own display went blank in the last 10 m short of the stop
};

// One pilot arrival of aircraft `type` at `stand` of `airport` in a fresh world with the
// plugin at `plugin_path` loaded anew, so that every arrival (and its replay) starts from the
// same state; prints what `arrive` prints when `shown`, with the simulator log when `verbose`.
// Needs the airport table filled.
PilotArrival FlyPilotArrival(const std::string& xp_root, const std::string& plugin_path,
                             const AptAirport& airport, const AptStand& stand,
                             const std::string& type, const StartPlace& start, std::ostream* shown,
                             bool verbose = false);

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
