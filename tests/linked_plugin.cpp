/*
 * Builds the plugin's globals in an order where each step feeds the next, from root to directories
 * to stub files to loaded objects, and takes them down again.
 */
#include "linked_plugin.h"

#include <filesystem>
#include <fstream>

#include "airport.h"
#include "apt_airport_internal.h"
#include "plane.h"
#include "sim_host.h"
#include "ulvaron.h"

bool SetUpLinkedPlugin(const std::string& root) {
    sim::ResetWorld();
    sim::SetSystemRoot(root);
    set_directories(root);
    std::filesystem::create_directories(user_cfg_dir);
    std::filesystem::create_directories(base_dir + "resources");
    for (const char* obj : {"Marshaller.obj", "SafedockT2-6m-pole.obj"})
        std::ofstream(base_dir + "resources/" + obj) << "A\n800\nOBJ\n";
    find_drefs();
    // A false return here leaves the probe and the state below untouched, so the caller has to
    // stop.
    if (!load_dgs_objects()) return false;
    find_jetway_command();
    probe_ref = XPLMCreateProbe(xplm_ProbeY);

    now = 0;
    on_ground = 0;
    operation_mode = 0;
    error_disabled = false;
    plane = Plane{};
    plane.icao = "A320";
    marshaller.reset();
    marshaller_pe_dist = 25.0f;
    marshaller_pe_dist_updated = false;
    ResetAirportTable();
    sim::ClearLog();
    return true;
}

void TearDownLinkedPlugin() {
    marshaller.reset();
    XPLMDestroyProbe(probe_ref);
    probe_ref = nullptr;
    // By reference, so that the handle in dgs_obj itself becomes null.
    for (XPLMObjectRef& obj : dgs_obj) {
        XPLMUnloadObject(obj);
        obj = nullptr;
    }
    ResetAirportTable();
    sim::ClearLog();
}
