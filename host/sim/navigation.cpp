// Navigation: the airports of the navigation data, found by nearness. A navaid's reference is
// its index among them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "XPLMNavigation.h"
#include "world.h"

namespace {

using sim::internal::CopyBounded;
using sim::internal::LogAndContinue;
using sim::internal::NavAirport;
using sim::internal::TheWorld;

// The central angle between two points (haversine): the great-circle distance on any sphere,
// enough to rank by.
double CentralAngle(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRad = std::numbers::pi / 180.0;
    double dlat = (lat2 - lat1) * kRad, dlon = (lon2 - lon1) * kRad;
    double h = std::pow(std::sin(dlat / 2), 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::pow(std::sin(dlon / 2), 2);
    return 2.0 * std::asin(std::sqrt(std::min(1.0, h)));
}

}  // namespace

namespace sim {

void AddNavAirport(const std::string& id, double lat, double lon) {
    internal::TheWorld().nav_airports.push_back({id, lat, lon});
}

}  // namespace sim

// Only airports are known, and only the search by position: the name and id fragments and the
// frequency are not looked at.
XPLMNavRef XPLMFindNavAid(const char* /*inNameFragment*/, const char* /*inIDFragment*/,
                          float* inLat, float* inLon, int* /*inFrequency*/, XPLMNavType inType) {
    return LogAndContinue("XPLMFindNavAid", [&]() -> XPLMNavRef {
        const auto& airports = TheWorld().nav_airports;
        if (!(inType & xplm_Nav_Airport) || !inLat || !inLon) return XPLM_NAV_NOT_FOUND;
        XPLMNavRef nearest = XPLM_NAV_NOT_FOUND;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < airports.size(); ++i) {
            double angle = CentralAngle(*inLat, *inLon, airports[i].lat, airports[i].lon);
            if (angle < best) {  // on a tie the first added stays
                best = angle;
                nearest = static_cast<XPLMNavRef>(i);
            }
        }
        return nearest;
    });
}

void XPLMGetNavAidInfo(XPLMNavRef inRef, XPLMNavType* outType, float* outLatitude,
                       float* outLongitude, float* outHeight, int* outFrequency, float* outHeading,
                       char* outID, char* outName, char* outReg) {
    LogAndContinue("XPLMGetNavAidInfo", [&] {
        const auto& airports = TheWorld().nav_airports;
        if (inRef < 0 || static_cast<std::size_t>(inRef) >= airports.size()) return;
        const NavAirport& airport = airports[static_cast<std::size_t>(inRef)];
        if (outType) *outType = xplm_Nav_Airport;
        if (outLatitude) *outLatitude = static_cast<float>(airport.lat);
        if (outLongitude) *outLongitude = static_cast<float>(airport.lon);
        if (outHeight) *outHeight = 0.0f;
        if (outFrequency) *outFrequency = 0;
        if (outHeading) *outHeading = 0.0f;
        // The simulator's buffers hold 32 and 256 characters; an airport's name is its id here.
        CopyBounded(airport.id, outID, 32);
        CopyBounded(airport.id, outName, 256);
        if (outReg) *outReg = 0;
    });
}
