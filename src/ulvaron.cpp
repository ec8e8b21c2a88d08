/*
 * Carries the plugin through its life in the simulator. Start forms the directories, reads the
 * airports, looks up datarefs and registers commands, menu and flight loop; enable and disable
 * bracket the terrain probe; stop takes the registrations back. In between, the flight loop
 * filters raw ground contact into on_ground, lets Activate load an airport on landing, drops it on
 * take-off, and runs the airport's state machine. Menu items and commands meet in CmdCb, which
 * acts on the same arpt. Once error_disabled is set, the flight loop, the commands and enable do
 * nothing more, while disable and stop still clean up.
 */
#include "ulvaron.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "XPLMMenus.h"
#include "XPLMNavigation.h"
#include "XPLMPlugin.h"
#include "XPLMProcessing.h"
#include "airport.h"
#include "api.h"
#include "apt_airport.h"
#include "file_io.h"
#include "guard.h"
#include "log_msg.h"
#include "plane.h"
#include "ulvaron_ui.h"

std::string xp_dir, base_dir, sys_cfg_dir, user_cfg_dir;

std::unique_ptr<Airport> arpt;
float now;
int on_ground;
int operation_mode;
bool error_disabled;
const char* const opmode_str[2] = {"Automatic", "Manual"};

XPLMProbeRef probe_ref;
XPLMObjectRef dgs_obj[2];

const char* dgs_dlist_dr[kDgsValueCount + 1] = {
    "Ulvaron/dgs/status",          "Ulvaron/dgs/lr",       "Ulvaron/dgs/track",
    "Ulvaron/dgs/azimuth",         "Ulvaron/dgs/distance", "Ulvaron/dgs/icao_0",
    "Ulvaron/dgs/icao_1",          "Ulvaron/dgs/icao_2",   "Ulvaron/dgs/icao_3",
    "Ulvaron/dgs/vdgs_brightness", "Ulvaron/dgs/slow",     nullptr,
};

XPLMDataRef xp_version_dr, plane_x_dr, plane_y_dr, plane_z_dr, gear_fnrml_dr, plane_lat_dr,
    plane_lon_dr, plane_elevation_dr, plane_true_psi_dr, parkbrake_dr, beacon_dr, eng_running_dr,
    acf_icao_dr, acf_cg_y_dr, acf_cg_z_dr, gear_z_dr, is_helicopter_dr, y_agl_dr,
    total_running_time_sec_dr, percent_lights_dr, sin_wave_dr, vr_enabled_dr;

XPLMCommandRef cycle_dgs_cmdr, move_dgs_closer_cmdr, activate_cmdr, toggle_ui_cmdr, next_stand_cmdr,
    previous_stand_cmdr, toggle_jetway_cmdr;

namespace {

struct DatarefEntry {
    XPLMDataRef* handle;
    const char* name;
};

// find_drefs writes through these addresses, so a handle declared above but given no row here is
// not filled by it.
const DatarefEntry kDatarefs[] = {
    {&xp_version_dr, "sim/version/xplane_internal_version"},
    {&plane_x_dr, "sim/flightmodel/position/local_x"},
    {&plane_y_dr, "sim/flightmodel/position/local_y"},
    {&plane_z_dr, "sim/flightmodel/position/local_z"},
    {&gear_fnrml_dr, "sim/flightmodel/forces/fnrml_gear"},
    {&plane_lat_dr, "sim/flightmodel/position/latitude"},
    {&plane_lon_dr, "sim/flightmodel/position/longitude"},
    {&plane_elevation_dr, "sim/flightmodel/position/elevation"},
    {&plane_true_psi_dr, "sim/flightmodel2/position/true_psi"},
    {&parkbrake_dr, "sim/flightmodel/controls/parkbrake"},
    {&beacon_dr, "sim/cockpit2/switches/beacon_on"},
    {&eng_running_dr, "sim/flightmodel/engine/ENGN_running"},
    {&acf_icao_dr, "sim/aircraft/view/acf_ICAO"},
    {&acf_cg_y_dr, "sim/aircraft/weight/acf_cgY_original"},
    {&acf_cg_z_dr, "sim/aircraft/weight/acf_cgZ_original"},
    {&gear_z_dr, "sim/aircraft/parts/acf_gear_znodef"},
    {&is_helicopter_dr, "sim/aircraft2/metadata/is_helicopter"},
    {&y_agl_dr, "sim/flightmodel2/position/y_agl"},
    {&total_running_time_sec_dr, "sim/time/total_running_time_sec"},
    {&percent_lights_dr, "sim/graphics/scenery/percent_lights_on"},
    {&sin_wave_dr, "sim/graphics/animation/sin_wave_2"},
    {&vr_enabled_dr, "sim/graphics/VR/enabled"},
};

}  // namespace

// Cuts the file name and the platform folder off the path. In "/p/Ulv/lin_x64/Ulvaron.xpl" the
// last separator is at 14 and the one before it at 6, so the first 7 characters, "/p/Ulv/", are
// returned.
std::string plugin_folder(const std::string& plugin_file) {
    constexpr const char* kSeparators = "/\\";
    if (!plugin_file.ends_with(".xpl")) return {};  // cut short, or no plugin file at all
    std::size_t file_start = plugin_file.find_last_of(kSeparators);
    // With the separator at 0, file_start - 1 below would wrap round to npos and the next search
    // would cover the whole path again.
    if (file_start == std::string::npos || file_start == 0) return {};
    std::size_t platform_start = plugin_file.find_last_of(kSeparators, file_start - 1);
    // A platform folder directly under the root has no plugin folder above it, and two separators
    // in a row leave the platform's name empty. Both give the empty result, for which
    // set_directories has its fixed folder.
    if (platform_start == std::string::npos || platform_start == 0 ||
        platform_start + 1 == file_start)
        return {};
    return plugin_file.substr(0, platform_start + 1);
}

void set_directories(const std::string& root, const std::string& plugin_dir) {
    xp_dir = root;
    // The pieces are joined as they are, so both arguments must bring their own trailing
    // separator. The user's folder hangs from the simulator's root and not from base_dir, so
    // replacing the plugin's folder leaves the user's files alone.
    base_dir = plugin_dir.empty() ? xp_dir + "Resources/plugins/Ulvaron/" : plugin_dir;
    sys_cfg_dir = base_dir + "cfg/";
    user_cfg_dir = xp_dir + "Output/Ulvaron/";
}

void find_drefs() {
    for (const DatarefEntry& d : kDatarefs) *d.handle = XPLMFindDataRef(d.name);
}

// Must run after find_drefs, which sets xp_version_dr, and after set_directories, which sets
// base_dir. A version of 119999 still picks the XP11 files, 120000 the plain ones.
bool load_dgs_objects() {
    // "sim/version/xplane_internal_version" from X-Plane 12 on; older ones get the XP11 forms.
    constexpr int kXp12Version = 120000;
    const char* marshaller_obj = "Marshaller.obj";
    const char* vdgs_obj = "SafedockT2-6m-pole.obj";
    if (XPLMGetDatai(xp_version_dr) < kXp12Version) {
        LogMsg("XP11 detected");
        marshaller_obj = "Marshaller_XP11.obj";
        vdgs_obj = "SafedockT2-6m-pole_XP11.obj";
    }
    // The position in this array becomes the index in dgs_obj, so the marshaller has to stay
    // first.
    const char* files[2] = {marshaller_obj, vdgs_obj};
    for (int i = 0; i < 2; ++i) {
        std::string path = base_dir + "resources/" + files[i];
        dgs_obj[i] = XPLMLoadObject(path.c_str());
        if (!dgs_obj[i]) {
            LogMsg("error loading obj: %s", path.c_str());
            return false;
        }
    }
    return true;
}

void find_jetway_command() { toggle_jetway_cmdr = XPLMFindCommand("sim/ground_ops/jetway"); }

namespace {

// A change of the ground state is taken over only this many seconds after the last one, so a
// bounce on landing neither activates nor drops the airport.
constexpr double kGroundDeadTime = 10.0;
// A helicopter lower than this many metres above the ground counts as on the ground.
constexpr float kHelicopterGroundAgl = 10.0f;

float on_ground_ts;      // simulator time of the last change of on_ground
bool api_drefs_offered;  // to the dataref tools, once per start

// reset() empties arpt before it destroys the airport, so nothing reached from the
// destructor sees a half-destroyed airport.
void DropAirport() { arpt.reset(); }

struct CommandEntry {
    XPLMCommandRef* handle;
    const char* name;
    const char* description;
    const char* menu_item;
};

// In the order the commands are created; the menu lists them in its own order below.
const CommandEntry kCommands[] = {
    {&cycle_dgs_cmdr, "Ulvaron/cycle_dgs", "Cycle DGS between Marshaller, VDGS", "Cycle DGS"},
    {&move_dgs_closer_cmdr, "Ulvaron/move_dgs_closer", "Move DGS closer by 2m",
     "Move DGS closer by 2m"},
    {&activate_cmdr, "Ulvaron/activate", "Manually activate searching for stands",
     "Manually activate"},
    {&toggle_ui_cmdr, "Ulvaron/toggle_ui", "Open UI", "Toggle UI"},
    {&next_stand_cmdr, "Ulvaron/next_stand", "Pick the next stand of the list", "Next stand"},
    {&previous_stand_cmdr, "Ulvaron/previous_stand", "Pick the previous stand of the list",
     "Previous stand"},
};
// Indices into kCommands: "Manually activate" comes first, then "Cycle DGS", "Move DGS closer by
// 2m" and the rest in table order. A row inserted or moved in that table shifts what these numbers
// mean.
const int kMenuOrder[] = {2, 0, 1, 3, 4, 5};

// What start registered with the simulator, so that stop can take it all back before the
// binary is unloaded: nothing of it may call into unloaded code after a reload.
XPLMMenuID plugin_menu;
int plugin_menu_item = -1;  // our item in the Plugins menu
bool command_handlers_registered;
XPLMDataRef dgs_drefs[std::size(dgs_dlist_dr) - 1];  // the list ends with a null

void CreateCommandsAndMenu() {
    for (const CommandEntry& c : kCommands) {
        *c.handle = XPLMCreateCommand(c.name, c.description);
        // The 0 places the handler after the simulator's own. RemoveCommandsAndMenu has to pass
        // the same function, phase flag and refcon, or the simulator finds no match to unregister.
        XPLMRegisterCommandHandler(*c.handle, CmdCb, 0, nullptr);
    }
    command_handlers_registered = true;
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    // The index is kept because the simulator removes a menu item by its index, not by its name.
    plugin_menu_item = XPLMAppendMenuItem(plugins, "Ulvaron", nullptr, 0);
    plugin_menu = XPLMCreateMenu("Ulvaron", plugins, plugin_menu_item, MenuCb, nullptr);
    // The item's refcon is the address of the global command handle, not its value. MenuCb reads
    // through it at the click, so it must point to something that lives as long as the menu.
    for (int i : kMenuOrder)
        XPLMAppendMenuItem(plugin_menu, kCommands[i].menu_item, kCommands[i].handle, 0);
}

// The flag, the null menu and the index -1 mark what was not created, so this does nothing after a
// start that ended early, and nothing on a second call.
void RemoveCommandsAndMenu() {
    if (command_handlers_registered)
        for (const CommandEntry& c : kCommands)
            XPLMUnregisterCommandHandler(*c.handle, CmdCb, 0, nullptr);
    command_handlers_registered = false;
    if (plugin_menu) XPLMDestroyMenu(plugin_menu);
    if (plugin_menu_item >= 0) XPLMRemoveMenuItem(XPLMFindPluginsMenu(), plugin_menu_item);
    plugin_menu = nullptr;
    plugin_menu_item = -1;
}

void RegisterDgsDatarefs() {
    // Runs up to the closing null of the list, which is why dgs_drefs has one element fewer than
    // the list. The accessors are float and read-only: getdgsfloat is the sole callback given.
    for (int i = 0; dgs_dlist_dr[i]; ++i)
        dgs_drefs[i] = XPLMRegisterDataAccessor(
            dgs_dlist_dr[i], xplmType_Float, 0, nullptr, nullptr, getdgsfloat, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void UnregisterDgsDatarefs() {
    for (XPLMDataRef& dr : dgs_drefs) {
        if (dr) XPLMUnregisterDataAccessor(dr);
        dr = nullptr;
    }
}

// Uses the overload that reports through an error code, so a failure costs one log line and start
// goes on. A directory that already exists is no error.
void CreateUserCfgDir() {
    std::error_code ec;
    std::filesystem::create_directories(Utf8Path(user_cfg_dir), ec);
    if (ec) LogMsg("Can't create directory '%s': %s", user_cfg_dir.c_str(), ec.message().c_str());
}

// The order of the steps matters: the directories come before the airports and the objects that
// are read from them, and the datarefs before load_dgs_objects, which reads the simulator's
// version. False makes XPluginStart return 0.
bool Start(char* out_name, char* out_sig, char* out_desc) {
    constexpr std::size_t kIdentitySize = 256;  // each of the simulator's three buffers
    std::snprintf(out_name, kIdentitySize, "%s", "Ulvaron v3.0.0");
    std::snprintf(out_sig, kIdentitySize, "%s", "quenfo.Ulvaron");
    std::snprintf(out_desc, kIdentitySize, "%s", "Automatically provides DGS for gateway airports");
    LogMsg("startup v3.0.0");

    // Set before the two path queries below, so that they already return native paths instead of
    // the old Mac form with colons.
    XPLMEnableFeature("XPLM_USE_NATIVE_PATHS", 1);
    // Gives root widgets windows of their own, which ToggleUI needs to move the window into VR and
    // back.
    XPLMEnableFeature("XPLM_USE_NATIVE_WIDGET_WINDOWS", 1);
    char system_path[512] = {};
    XPLMGetSystemPath(system_path);
    char plugin_file[1024] = {};  // the API asks for 256 characters at least
    XPLMGetPluginInfo(XPLMGetMyID(), nullptr, plugin_file, nullptr, nullptr);
    set_directories(system_path, plugin_folder(plugin_file));
    CreateUserCfgDir();

    if (!AptAirport::CollectAirports(xp_dir)) {
        LogMsg("init failure: Can't load airports");
        return false;
    }
    find_drefs();
    RegisterDgsDatarefs();
    create_api_drefs();
    // Cleared here because a static may keep its value when the plugin is stopped and started
    // again without leaving memory.
    api_drefs_offered = false;
    if (!load_dgs_objects()) return false;
    // Commands, menu and flight loop come after the last step that can return false, so a start
    // that fails there leaves no handler to be called.
    CreateCommandsAndMenu();
    find_jetway_command();
    XPLMRegisterFlightLoopCallback(FlightLoopCb, Airport::kIdleInterval, nullptr);
    return true;
}

}  // namespace

float getdgsfloat(void* /*refcon*/) { return -1.0f; }

// Reached from the flight loop on landing, from the activate command and from the window's button.
// It trusts on_ground as the flight loop last set it and does not look at the gear itself.
void Activate() {
    if (!on_ground) {
        LogMsg("can't set active when not on ground");
        return;
    }
    // An airport already at work is left alone; going on would reset its state in the middle of a
    // docking.
    if (arpt && arpt->state() > Airport::INACTIVE) return;

    plane.ResetBeacon();
    float lat = XPLMGetDataf(plane_lat_dr);
    float lon = XPLMGetDataf(plane_lon_dr);
    // Given a position and no name, the search returns the nearest airport, however far away it
    // is.
    XPLMNavRef ref = XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport);
    if (ref == XPLM_NAV_NOT_FOUND) {
        LogMsg("airport could not be identified at %0.8f,%0.8f", lat, lon);
        DropAirport();
        return;
    }
    char id[256] = {};
    XPLMGetNavAidInfo(ref, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, id, nullptr,
                      nullptr);
    LogMsg("now on airport: %s", id);

    // An airport that is already loaded under this name is kept and only has its state reset
    // below, which saves reading it again.
    if (!arpt || arpt->name() != id) {
        std::unique_ptr<Airport> loaded =
            Airport::LoadAirport(id);  // built before the old one goes
        // After the swap `loaded` owns the old airport and destroys it at the closing brace, when
        // arpt already holds the new one. If loading throws, arpt is untouched; if it gives null,
        // arpt becomes null and the function ends below.
        std::swap(arpt, loaded);
    }
    if (!arpt) return;
    // With the beacon off the airport stays loaded but INACTIVE, so the flight loop does not step
    // it and a later Activate passes the check above.
    Airport::state_t state = plane.BeaconState() ? Airport::ACTIVE : Airport::INACTIVE;
    arpt->ResetState(state);
    LogMsg("airport loaded: '%s', new state: %s", arpt->name().c_str(), Airport::state_str[state]);
    UpdateUI(true);
}

float FlightLoopCb(float, float, int, void*) {
    return Guarded(Airport::kStopCalling, [] {
        if (error_disabled) return Airport::kStopCalling;  // inert after a fatal error anywhere
        if (!api_drefs_offered) {
            // Plugins loaded after this one are there by the first flight loop.
            offer_api_drefs();
            api_drefs_offered = true;
        }
        now = XPLMGetDataf(total_running_time_sec_dr);
        // A helicopter is judged by its height, other aircraft by force on the gear: any value but
        // zero means contact.
        int raw_on_ground = plane.is_helicopter ? XPLMGetDataf(y_agl_dr) < kHelicopterGroundAgl
                                                : XPLMGetDataf(gear_fnrml_dr) != 0.0f;
        // With the last change at 100 s, a bounce at 103 s is ignored; if the raw state still
        // differs just after 110 s, it is taken over then. Since on_ground and its time both begin
        // at 0, a plugin started on the ground sees a landing once the running time has passed 10
        // s.
        if (raw_on_ground != on_ground &&
            static_cast<double>(now) > static_cast<double>(on_ground_ts) + kGroundDeadTime) {
            on_ground = raw_on_ground;
            on_ground_ts = now;
            LogMsg("transition to on_ground: %d", on_ground);
            if (on_ground) {
                // Manual mode holds back just the loading; leaving the ground drops the airport in
                // both modes.
                if (operation_mode == kAutomaticMode) Activate();
            } else {
                DropAirport();
            }
        }
        // Tested after the ground state, so an airport activated in this call gets its first step
        // at once, and one just dropped is not touched.
        if (arpt && arpt->state() > Airport::INACTIVE) return arpt->StateMachine();
        return Airport::kIdleInterval;
    });
}

int CmdCb(XPLMCommandRef command, XPLMCommandPhase phase, void*) {
    return Guarded(0, [&] {
        // The simulator also reports a held and a released key. Acting at the begin phase alone
        // gives one action for one press.
        if (phase != xplm_CommandBegin || error_disabled) return 0;
        if (command == cycle_dgs_cmdr) {
            if (arpt) arpt->CycleDgsType();
            UpdateUI(true);
        } else if (command == activate_cmdr) {
            LogMsg("cmd manually_activate");
            Activate();
        } else if (command == move_dgs_closer_cmdr) {
            if (arpt) arpt->DgsMoveCloser();
        } else if (command == toggle_ui_cmdr) {
            LogMsg("cmd toggle_ui");
            ToggleUI();
        } else if (command == next_stand_cmdr || command == previous_stand_cmdr) {
            const bool next = command == next_stand_cmdr;
            LogMsg("cmd %s", next ? "next_stand" : "previous_stand");
            // StepStand also returns false for an airport that is loaded but INACTIVE.
            if (!StepStand(next ? 1 : -1)) LogMsg("no airport loaded: no stand to pick");
        }
        return 0;
    });
}

void MenuCb(void*, void* item_ref) {
    // Sending the command instead of calling the action takes a menu click through CmdCb, the same
    // path as a key or button bound to it.
    Guarded([&] { XPLMCommandOnce(*static_cast<XPLMCommandRef*>(item_ref)); });
}

// Sets just the flag and frees nothing: the flight loop ends itself on its next call, and the
// airport stays until disable drops it.
void FatalError(const char* what) noexcept {
    LogMsg("fatal error: '%s'", what);
    error_disabled = true;
}

PLUGIN_API int XPluginStart(char* outName, char* outSig, char* outDesc) {
    return Guarded(0, [&] { return Start(outName, outSig, outDesc) ? 1 : 0; });
}

PLUGIN_API int XPluginEnable(void) {
    return Guarded(0, [] {
        if (error_disabled) return 0;
        probe_ref = XPLMCreateProbe(xplm_ProbeY);
        // Does nothing but log while no window was made. After a disable and enable it clears the
        // list of the airport that disable dropped.
        UpdateUI(false);
        return 1;
    });
}

PLUGIN_API void XPluginDisable(void) {
    Guarded([] {
        // The airport goes before the probe, so no airport is left holding on to a destroyed
        // probe.
        DropAirport();
        if (probe_ref) XPLMDestroyProbe(probe_ref);
        probe_ref = nullptr;  // no stale handle while disabled
    });
}

// Takes back everything start registered: after a reload from another address, no
// handler, accessor, menu or window may point into this binary.
PLUGIN_API void XPluginStop(void) {
    Guarded([] {
        XPLMUnregisterFlightLoopCallback(FlightLoopCb, nullptr);
        RemoveCommandsAndMenu();
        UnregisterDgsDatarefs();
        destroy_api_drefs();
        DestroyUI();
        for (XPLMObjectRef& obj : dgs_obj)
            if (obj) {
                XPLMUnloadObject(obj);
                // Cleared so that a second stop cannot unload the object twice.
                obj = nullptr;
            }
    });
}

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID, int inMessage, void* inParam) {
    Guarded([&] {
        // The parameter is the aircraft's index: 0 is the user's own, higher ones are other
        // traffic and must not drop the airport.
        if (error_disabled || inMessage != XPLM_MSG_PLANE_LOADED ||
            reinterpret_cast<std::intptr_t>(inParam) != 0)
            return;
        DropAirport();
        plane.PlaneLoadedCb();
    });
}
