/*
 * Fills the global plane from datarefs, the aircraft file and two exception lists when an aircraft
 * loads, and turns later beacon or engine readings into one steady on/off answer. PlaneLoadedCb
 * settles the designator first, because the size lookup and both list searches depend on it. It
 * also sets use_engine_running, which decides the source BeaconState reads. ResetBeacon gives the
 * debouncer its starting state.
 */
#include "plane.h"

#include <cstring>

#include "XPLMPlanes.h"
#include "field_scanner.h"
#include "file_io.h"
#include "log_msg.h"
#include "ulvaron.h"

Plane plane;

namespace {

constexpr float kFoot = 0.3048f;

// The first four bytes, each on its own: A-Z and 0-9 stay, everything else (a NUL that
// ends a shorter designator too) becomes a blank.
std::string NormaliseIcao(const char* raw) {
    std::string icao(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = raw[i];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) icao[i] = c;
    }
    // These two take on another designator for everything that follows, so PlaneLoadedCb searches
    // the exception lists for A320, not A20N.
    if (icao == "A20N") return "A320";
    if (icao == "A21N") return "A321";
    return icao;
}

// The pilot eye height line of an aircraft file: "P acf/_pe_xyz/1 <feet>".
bool ReadPilotEyeY(const std::string& acf_path, float& pe_y_ft) {
    LineReader acf(acf_path);
    if (acf.status() == FileStatus::kNotRegular)
        LogMsg("Can't read '%s': not a regular file", acf_path.c_str());
    constexpr std::string_view kPrefix = "P acf/_pe_xyz/1 ";
    std::string_view line;
    while (acf.Next(line)) {
        if (!line.starts_with(kPrefix)) continue;
        FieldScanner scan(line.substr(kPrefix.size()));
        // The first line with the prefix decides: if its number can't be read, the result is false
        // and no later line is tried.
        return scan.ReadReal(pe_y_ft);
    }
    return false;
}

}  // namespace

void Plane::PlaneLoadedCb() {
    char raw_icao[41] = {};
    XPLMGetDatab(acf_icao_dr, raw_icao, 0, 40);
    icao = NormaliseIcao(raw_icao);
    size = AircraftSizeOf(icao);

    float plane_cg_z = XPLMGetDataf(acf_cg_z_dr) * kFoot;
    float gear_z[2];
    // The datarefs count z toward the tail, hence the sign change: -5.0 becomes 5.0 m ahead.
    // Without both values the two wheel positions coincide.
    if (XPLMGetDatavf(gear_z_dr, gear_z, 0, 2) == 2) {
        nw_z = -gear_z[0];
        mw_z = -gear_z[1];
    } else {
        nw_z = mw_z = plane_cg_z;
    }

    is_helicopter = XPLMGetDatai(is_helicopter_dr) != 0;
    // Cleared first, so that a helicopter or an unreadable file doesn't keep the previous
    // aircraft's eye height.
    pe_y_0 = 0;
    pe_y_0_valid = false;
    if (!is_helicopter) {
        char acf_file[256] = {};
        char acf_path[512] = {};
        XPLMGetNthAircraftModel(0, acf_file, acf_path);
        LogMsg("acf_path: '%s'", acf_path);
        float pe_y_ft;
        if (ReadPilotEyeY(acf_path, pe_y_ft)) {
            pe_y_0_valid = true;
            // Both heights are in feet until the difference is converted: (10 - 4) * 0.3048 gives
            // 1.83 m.
            pe_y_0 = (pe_y_ft - XPLMGetDataf(acf_cg_y_dr)) * kFoot;
        }
    }

    use_engine_running = FindIcaoInFile(icao, base_dir + "acf_use_engine_running.txt");
    dont_connect_jetway = FindIcaoInFile(icao, base_dir + "acf_dont_connect_jetway.txt");

    LogMsg(
        "plane loaded: %s, plane_cg_z: %1.2f, nw_z: %1.2f, mw_z: %1.2f, pe_y_0_valid: %d, "
        "pe_y_0: %0.2f, is_helicopter: %d",
        icao.c_str(), plane_cg_z, nw_z, mw_z, pe_y_0_valid, pe_y_0, is_helicopter);
    if (size.width_class)
        LogMsg("plane size: width class %c, kind %s", size.width_class,
               KindsWords(size.kind).c_str());
    else
        LogMsg("plane size: '%s' not in the type table, every stand may take it", icao.c_str());
}

void Plane::ResetBeacon() {
    // A beacon already on counts as on without a wait. The times lie far enough back that both
    // delays have run out even at now = 0.
    beacon_state = beacon_last_pos = XPLMGetDatai(beacon_dr);
    beacon_on_ts = beacon_off_ts = -10.0f;
}

bool Plane::BeaconState() {
    if (use_engine_running) {
        int running[8];
        int n = XPLMGetDatavi(eng_running_dr, running, 0, 8);
        for (int i = 0; i < n && i < 8; ++i)
            if (running[i]) return true;
        return false;
    }

    // A change of the switch only notes the time; the old state is returned until a later reading
    // finds the delay over. Switched on at 10.0, the beacon counts as on after 10.5; switched off
    // at 20.0, as off after 23.0. The dark gaps of a flashing beacon therefore don't end the on
    // state if shorter than 3 seconds.
    double t = now;
    if (XPLMGetDatai(beacon_dr)) {
        if (beacon_last_pos == 0) {
            beacon_last_pos = 1;
            beacon_on_ts = now;
        } else if (t > static_cast<double>(beacon_on_ts) + 0.5) {
            beacon_state = 1;
            return true;
        }
    } else {
        if (beacon_last_pos != 0) {
            beacon_last_pos = 0;
            beacon_off_ts = now;
        } else if (t > static_cast<double>(beacon_off_ts) + 3.0) {
            beacon_state = 0;
            return false;
        }
    }
    return beacon_state != 0;
}

bool FindIcaoInFile(const std::string& icao, const std::string& path) {
    LineReader file(path);
    if (file.status() != FileStatus::kOpen) {
        LogMsg("Can't open '%s'", path.c_str());
        return false;
    }
    LogMsg("check whether acf '%s' is in exception file %s", icao.c_str(), path.c_str());
    std::string_view line;
    while (file.Next(line)) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The whole line must match, blanks and case included: "B738 " with a trailing blank is
        // not B738.
        if (line == icao) {
            LogMsg("found acf %s in %s", icao.c_str(), path.c_str());
            return true;
        }
    }
    return false;
}
