// The plugin's shell and its process-wide state, shared by all units: directories, the
// runtime airport, the simulator time of the current flight-loop call, the ground state,
// the operation mode, the handles of the simulator's datarefs and commands, the terrain
// probe and the two DGS objects; the steps of the start that set them up; the flight loop
// with activation, and the command and menu handlers.
#pragma once

#include <memory>
#include <string>

#include "XPLMDataAccess.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"

// Directories, each ending with a separator.
extern std::string xp_dir;        // the simulator's root
extern std::string base_dir;      // the plugin's own folder, whatever its name
extern std::string sys_cfg_dir;   // base_dir + "cfg/": shipped stand configuration
extern std::string user_cfg_dir;  // xp_dir + "Output/Ulvaron/": the user's stand configuration

class Airport;
extern std::unique_ptr<Airport> arpt;  // the airport the aircraft is on, or null

extern float now;            // simulator running time, read at the start of each flight loop
extern int on_ground;        // 0 or 1, the ground state as the plugin sees it
extern int operation_mode;   // kAutomaticMode or kManualMode ("Ulvaron/operation_mode")
extern bool error_disabled;  // set for good once the flight loop has failed
extern const char* const opmode_str[2];
// The values of operation_mode: on landing the plugin activates by itself, or only when asked.
constexpr int kAutomaticMode = 0;
constexpr int kManualMode = 1;

extern XPLMProbeRef probe_ref;    // terrain probe, from enable to disable
extern XPLMObjectRef dgs_obj[2];  // [0] the marshaller object, [1] the VDGS object

// The eleven DGS datarefs, in the order of the values fed to every DGS instance, null-ended.
// The 3D objects read these names in this order; tools/obj8/dgs_datarefs.h and the object
// generator (resources/generator/obj8_writer.py) write the same list, and a test keeps the
// three in agreement.
constexpr int kDgsValueCount = 11;
extern const char* dgs_dlist_dr[kDgsValueCount + 1];

extern XPLMDataRef xp_version_dr, plane_x_dr, plane_y_dr, plane_z_dr, gear_fnrml_dr, plane_lat_dr,
    plane_lon_dr, plane_elevation_dr, plane_true_psi_dr, parkbrake_dr, beacon_dr, eng_running_dr,
    acf_icao_dr, acf_cg_y_dr, acf_cg_z_dr, gear_z_dr, is_helicopter_dr, y_agl_dr,
    total_running_time_sec_dr, percent_lights_dr, sin_wave_dr, vr_enabled_dr;

extern XPLMCommandRef cycle_dgs_cmdr, move_dgs_closer_cmdr, activate_cmdr, toggle_ui_cmdr,
    next_stand_cmdr, previous_stand_cmdr, toggle_jetway_cmdr;

// The folder of the plugin whose file is `plugin_file` (<folder>/<platform>_x64/Ulvaron.xpl,
// separated by '/' or '\\'), with its trailing separator; empty when the path has not that
// form.
std::string plugin_folder(const std::string& plugin_file);

// Forms base_dir, sys_cfg_dir and user_cfg_dir from `root`, which ends with a separator, and
// the plugin's folder; without a folder, base_dir is root + "Resources/plugins/Ulvaron/".
void set_directories(const std::string& root, const std::string& plugin_dir = {});

// Looks up the 22 simulator datarefs; a missing one leaves its handle null.
void find_drefs();

// Loads the marshaller and VDGS objects for the simulator's version from base_dir's
// "resources/"; false, with one log line, when one cannot be loaded (the first may stay
// loaded then).
bool load_dgs_objects();

// Looks up the simulator's jetway command; null when the simulator lacks it.
void find_jetway_command();

// Identifies the airport at the aircraft's position, loads it unless it is already
// loaded, and makes it ACTIVE when the beacon is on.
void Activate();

// The simulator's callbacks. Each keeps every exception inside (guard.h): one is fatal.

// The flight loop, registered at start: takes a change of the ground state over once 10 s have
// passed since the last, activates on landing in kAutomaticMode and drops the airport on take-off,
// then runs a docking step while the airport is above INACTIVE. Returns the next interval: the
// step's, else Airport::kIdleInterval; Airport::kStopCalling once error_disabled is set.
float FlightLoopCb(float elapsed_since_last_call, float elapsed_since_last_flight_loop, int counter,
                   void* refcon);
// The handler of the six Ulvaron commands, run after the simulator's own: acts at the begin
// phase only, nothing once error_disabled is set; returns 0, so no further handler sees them.
int CmdCb(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
// The handler of the Ulvaron menu: sends once the command whose handle `item_ref` points to.
void MenuCb(void* menu_ref, void* item_ref);
// The read accessor of the DGS datarefs, which only make the names exist: -1 for every reader.
// What an object shows comes with its instance's position.
float getdgsfloat(void* refcon);
