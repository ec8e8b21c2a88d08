#include "aircraft.h"

#include <fstream>

#include "file_io.h"
#include "sim_host.h"

namespace {

// Wheelbases and wingspans from the manufacturers' airport planning documents; the reference
// point a little ahead of the main wheels, as the centre of gravity lies.
constexpr AircraftType kTypes[] = {
    {"A320", 'C', 11.1f, -1.5f, 2.5f, 3.9f}, {"B738", 'C', 14.0f, -1.6f, 2.6f, 3.8f},
    {"C172", 'A', 1.3f, -0.35f, 0.9f, 1.5f}, {"CRJ2", 'B', 10.3f, -1.1f, 1.9f, 2.6f},
    {"B763", 'D', 20.6f, -2.2f, 3.3f, 5.1f}, {"B77W", 'E', 28.5f, -2.7f, 3.8f, 5.8f},
    {"A388", 'F', 30.4f, -3.2f, 4.6f, 7.2f},
};

}  // namespace

const AircraftType* FindAircraftType(const std::string& icao) {
    for (const AircraftType& t : kTypes)
        if (icao == t.icao) return &t;
    return nullptr;
}

const AircraftType& TypeOfClass(char width_class) {
    // The first of each class in the table is that class's type.
    for (const AircraftType& t : kTypes)
        if (t.width_class == width_class) return t;
    return kTypes[0];
}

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
