#include "aircraft.h"

#include <fstream>

#include "file_io.h"
#include "sim_host.h"

namespace {

constexpr AircraftType kTypes[] = {
    {"A320", 11.1f, -1.5f, 2.5f, 3.9f},
    {"B738", 14.0f, -1.6f, 2.6f, 3.8f},
    {"B77W", 28.5f, -2.7f, 3.8f, 5.8f},
};

// The type of that designator; an A320's dimensions for any other.
const AircraftType& TypeFor(const std::string& icao) {
    for (const AircraftType& t : kTypes)
        if (icao == t.icao) return t;
    return kTypes[0];
}

}  // namespace

const AircraftType& LoadUserAircraft(const std::string& folder, const std::string& icao) {
    const AircraftType& type = TypeFor(icao);
    const std::string acf = folder + "Aircraft.acf";
    // The file gives the eye in feet above the reference point, which stands at cgY 0.
    std::ofstream(Utf8Path(acf)) << "I\n1100 Version\nACF\nP acf/_pe_xyz/1 "
                                 << (type.eye_height - type.ref_height) / 0.3048f << "\n";
    sim::SetAircraftModel(acf);
    std::string designator = icao;
    designator.resize(40, '\0');
    sim::SetBytes("sim/aircraft/view/acf_ICAO", designator);
    sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {-type.nw_z, -type.mw_z});
    sim::SetFloat("sim/flightmodel/position/local_y", type.ref_height);
    return type;
}
