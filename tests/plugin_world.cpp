#include "plugin_world.h"

#include <cmath>

#include "XPLMGraphics.h"
#include "apt_airport_internal.h"
#include "plane.h"
#include "plugin_state.h"
#include "sim_host.h"
#include "ulvaron.h"

void PluginWorld::SetUp() { ASSERT_TRUE(SetUpPluginState(root_.path())); }

void PluginWorld::TearDown() { TearDownPluginState(); }

void PluginWorld::Airports(const std::string& apt_dat) {
    ResetAirportTable();
    ASSERT_TRUE(ParseAptDat(root_.Write("apt.dat", apt_dat), false));
    TakeLog();
}

void PluginWorld::PlaceAircraft(double lat, double lon, float hdgt, float lateral, float nose_dist,
                                float local_hdgt) {
    double sx, sy, sz;
    XPLMWorldToLocal(lat, lon, XPLMGetDataf(plane_elevation_dr), &sx, &sy, &sz);
    // The reference point lies nw_z behind the nose wheel along the aircraft's heading.
    float s = std::sin(hdgt * 0.017453292f), c = std::cos(hdgt * 0.017453292f);
    float x = lateral - plane.nw_z * std::sin(local_hdgt * 0.017453292f);
    float plane_dist = nose_dist + plane.nw_z;
    sim::SetFloat("sim/flightmodel/position/local_x", static_cast<float>(sx) + c * x - s * plane_dist);
    sim::SetFloat("sim/flightmodel/position/local_z", static_cast<float>(sz) + s * x + c * plane_dist);
    sim::SetFloat("sim/flightmodel2/position/true_psi", hdgt + local_hdgt);
}
