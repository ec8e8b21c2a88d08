#include "arrival.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "XPLMDataAccess.h"
#include "XPLMGraphics.h"
#include "XPLMUtilities.h"
#include "apt_airport.h"

namespace {

constexpr float kD2R = 0.017453292f;
constexpr float kFrame = 1.0f / 30.0f;

// Where an aircraft type's wheels and pilot sit, in metres from its reference point.
struct AircraftType {
    const char* icao;
    float nw_z, mw_z;     // nose and main wheels ahead of the reference point
    float ref_height;     // reference point above the ground
    float eye_height;     // pilot's eye above the ground
};

constexpr AircraftType kTypes[] = {
    {"A320", 11.1f, -1.5f, 2.5f, 3.9f},
    {"B738", 14.0f, -1.6f, 2.6f, 3.8f},
    {"B77W", 28.5f, -2.7f, 3.8f, 5.8f},
};

const AircraftType& TypeFor(const std::string& icao) {
    for (const AircraftType& t : kTypes)
        if (icao == t.icao) return t;
    return kTypes[0];
}

// Follows the log and the DGS instances, printing every change a pilot would notice.
class Watcher {
  public:
    explicit Watcher(std::ostream& out, bool verbose) : out_(out), verbose_(verbose) {}

    void Look() {
        const auto& log = sim::LogLines();
        for (; seen_lines_ < log.size(); ++seen_lines_) {
            const std::string& line = log[seen_lines_];
            if (verbose_) out_ << "  | " << line << "\n";
            std::string state = StateIn(line);
            if (!state.empty() && state != state_) {
                state_ = state;
                Print("state " + state_);
            }
        }
        for (const sim::Instance* inst : sim::Instances()) {
            if (inst->values.size() < 5 || inst->updates == 0) continue;
            // What the display shows: the distance in the half-metre rows of its bar.
            std::array<float, 5> shown = {inst->values[0], inst->values[1], inst->values[2], inst->values[3],
                                          std::round(inst->values[4] * 2.0f) / 2.0f};
            if (inst->updates == last_updates_[inst] || shown == shown_) {
                last_updates_[inst] = inst->updates;
                continue;
            }
            last_updates_[inst] = inst->updates;
            shown_ = shown;
            char text[128];
            std::snprintf(text, sizeof text, "dgs   status %g track %g lr %g azimuth %+.1f distance %.1f",
                          shown[0], shown[2], shown[1], shown[3], shown[4]);
            Print(text);
        }
    }

    float status() const { return shown_[0]; }
    const std::string& state() const { return state_; }

  private:
    static std::string StateIn(const std::string& line) {
        // A stand made active says so by its own line: the airport is then ENGAGED.
        if (line.starts_with("Ulvaron: stand: ") && line.find(", dist: ") != std::string::npos) return "ENGAGED";
        for (const char* key : {"state transition ", "setting state to ", "new state: "}) {
            auto at = line.find(key);
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + std::string(key).size());
            if (auto arrow = rest.find(" -> "); arrow != std::string::npos) rest = rest.substr(arrow + 4);
            return rest.substr(0, rest.find(','));
        }
        return {};
    }

    void Print(const std::string& what) {
        char time[32];
        std::snprintf(time, sizeof time, "%8.2f s  ", sim::SimTime());
        out_ << time << what << "\n";
    }

    std::ostream& out_;
    bool verbose_;
    std::size_t seen_lines_ = 0;
    std::string state_;
    std::array<float, 5> shown_{};
    std::unordered_map<const sim::Instance*, int> last_updates_;
};

void SetCommandOnce(const char* name) {
    if (XPLMCommandRef cmd = XPLMFindCommand(name)) XPLMCommandOnce(cmd);
}

}  // namespace

int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& o,
               std::ostream& out) {
    const AptAirport* airport = AptAirport::LookupAirport(o.airport);
    if (!airport) {
        out << "ulvaron-sim: '" << o.airport << "' is not an airport Ulvaron serves in this root\n";
        return 1;
    }
    auto stand = std::find_if(airport->stands.begin(), airport->stands.end(),
                              [&](const AptStand& s) { return s.name == o.stand; });
    if (stand == airport->stands.end()) {
        out << "ulvaron-sim: " << o.airport << " has no stand '" << o.stand << "'\n";
        return 1;
    }
    const AircraftType& type = TypeFor(o.type);

    // The simulator around the aircraft.
    sim::SetReferencePoint(stand->lat, stand->lon);
    sim::AddNavAirport(airport->id, stand->lat, stand->lon);
    const std::string acf = xp_root + "Aircraft.acf";
    std::ofstream(acf) << "I\n1100 Version\nACF\nP acf/_pe_xyz/1 "
                       << (type.eye_height - type.ref_height) / 0.3048f << "\n";
    sim::SetAircraftModel(acf);
    std::string icao = o.type;
    icao.resize(40, '\0');
    sim::SetBytes("sim/aircraft/view/acf_ICAO", icao);
    sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {-type.nw_z, -type.mw_z});
    sim::SetFloat("sim/flightmodel/position/latitude", float(stand->lat));
    sim::SetFloat("sim/flightmodel/position/longitude", float(stand->lon));
    sim::SetFloat("sim/flightmodel/position/local_y", type.ref_height);
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 600000.0f);
    sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
    sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {1, 1});

    Watcher watch(out, o.verbose);
    if (!plugin.Start()) {
        watch.Look();
        out << "ulvaron-sim: the plugin refused to start\n";
        return 1;
    }
    plugin.Enable();
    plugin.ReceiveMessage(102, 0);  // the user's aircraft is loaded
    if (o.manual) XPLMSetDatai(XPLMFindDataRef("Ulvaron/operation_mode"), 1);

    // The stand's frame: `along` metres before the stop, `lateral` to the right.
    double sx, sy, sz;
    XPLMWorldToLocal(stand->lat, stand->lon, 0, &sx, &sy, &sz);
    const float s = std::sin(stand->hdgt * kD2R), c = std::cos(stand->hdgt * kD2R);
    auto place = [&](float nose_dist) {
        float along = nose_dist + type.nw_z;
        sim::SetFloat("sim/flightmodel/position/local_x", float(sx) + c * o.offset - s * along);
        sim::SetFloat("sim/flightmodel/position/local_z", float(sz) + s * o.offset + c * along);
        sim::SetFloat("sim/flightmodel2/position/true_psi", stand->hdgt);
    };
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            sim::RunFrames(1);
            watch.Look();
        }
    };

    float nose_dist = o.from;
    place(nose_dist);
    run(12.0f);  // the plugin takes a ground change over only after 10 s
    if (o.manual) {
        SetCommandOnce("Ulvaron/activate");
        run(1.0f);
    }

    // Taxi at 8 m/s, slowing in the last 20 m, until the DGS shows STOP (or TOO FAR) or
    // the nose wheel is at the stop position.
    for (float t = 0; t < 300.0f && nose_dist > 0.0f && watch.status() < 2.0f; t += kFrame) {
        float speed = std::clamp(8.0f * nose_dist / 20.0f, 0.5f, 8.0f);
        nose_dist = std::max(0.0f, nose_dist - speed * kFrame);
        place(nose_dist);
        sim::RunFrames(1);
        watch.Look();
    }
    run(2.0f);
    sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
    run(2.0f);
    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {0, 0});
    run(12.0f);

    out << "jetway commands: " << sim::CommandCount("sim/ground_ops/jetway") << "\n";
    plugin.Disable();
    plugin.Stop();
    watch.Look();
    return 0;
}
