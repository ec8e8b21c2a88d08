#include "aircraft.h"

#include <fstream>

#include "file_io.h"
#include "sim_host.h"

namespace {

// Wheelbases from the manufacturers' airport planning documents; the reference point a little
// ahead of the main wheels, as the centre of gravity lies. Of each width class from B and kind
// the first one is the one a sweep flies.
constexpr AircraftType kTypes[] = {
    {"A320", 11.1f, -1.5f, 2.5f, 3.9f},  // C, jets
    {"B738", 14.0f, -1.6f, 2.6f, 3.8f},  // C, jets
    {"AT76", 9.9f, -0.9f, 1.7f, 2.9f},   // C, turboprops
    {"C172", 1.3f, -0.35f, 0.9f, 1.5f},  // A, props
    {"CRJ2", 10.3f, -1.1f, 1.9f, 2.6f},  // B, jets
    {"DHC6", 3.9f, -0.6f, 1.3f, 2.1f},   // B, turboprops
    {"B763", 20.6f, -2.2f, 3.3f, 5.1f},  // D, heavy
    {"B752", 16.7f, -1.6f, 2.7f, 4.1f},  // D, jets
    {"C130", 8.8f, -1.0f, 2.2f, 3.9f},   // D, turboprops
    {"B77W", 28.5f, -2.7f, 3.8f, 5.8f},  // E, heavy
    {"A388", 30.4f, -3.2f, 4.6f, 7.2f},  // F, heavy
};

}  // namespace

const AircraftType* FindAircraftType(const std::string& icao) {
    for (const AircraftType& t : kTypes)
        if (icao == t.icao) return &t;
    return nullptr;
}

std::span<const AircraftType> AircraftTypes() { return kTypes; }

const AircraftType& LoadUserAircraft(const std::string& folder, const std::string& icao) {
    const AircraftType* known = FindAircraftType(icao);
    const AircraftType& type = known ? *known : kTypes[0];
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
