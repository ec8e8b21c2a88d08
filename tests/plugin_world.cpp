/*
 * Builds the world for one test, loads airports from text and places the aircraft by writing its
 * position datarefs.
 */
#include "plugin_world.h"

#include "apt_airport_internal.h"
#include "plane.h"
#include "plugin_state.h"
#include "sim_host.h"
#include "stand_axes.h"

void PluginWorld::SetUp() { ASSERT_TRUE(SetUpPluginState(root_.path())); }

void PluginWorld::TearDown() { TearDownPluginState(); }

void PluginWorld::Airports(const std::string& apt_dat) {
    // Without the reset, a second call in one test would parse on top of the first call's
    // airports.
    ResetAirportTable();
    ASSERT_TRUE(ParseAptDat(root_.Write("apt.dat", apt_dat), false));
    TakeLog();
}

void PluginWorld::PlaceAircraft(double lat, double lon, float hdgt, float lateral, float nose_dist,
                                float local_hdgt) {
    // The nose wheel offset is read here, so set the aircraft profile before placing it.
    const AircraftPose pose = StandAxes(lat, lon, hdgt).AircraftAt(lateral, nose_dist, local_hdgt, plane.nw_z);
    sim::SetFloat("sim/flightmodel/position/local_x", pose.x);
    sim::SetFloat("sim/flightmodel/position/local_z", pose.z);
    sim::SetFloat("sim/flightmodel2/position/true_psi", pose.psi);
}
