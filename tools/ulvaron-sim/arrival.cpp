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
#include "window_driver.h"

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

// The aircraft at a stand of an airport, with the plugin running: everything the simulator
// and the pilot do in a scenario, frame by frame.
class Scenario {
  public:
    Scenario(const std::string& xp_root, sim::PluginBinary& plugin, std::ostream& out, bool verbose)
        : xp_root_(xp_root), plugin_(plugin), out_(out), watch_(out, verbose) {}

    // Finds the stand (the airport's first when `stand_name` is empty) and puts the aircraft
    // `from` metres before it, `offset` to the right, on the ground with the beacon on.
    bool Prepare(const std::string& airport_id, const std::string& stand_name, const std::string& type_icao,
                 float from, float offset) {
        airport_ = AptAirport::LookupAirport(airport_id);
        if (!airport_) return Fail("'" + airport_id + "' is not an airport Ulvaron serves in this root");
        auto at = std::find_if(airport_->stands.begin(), airport_->stands.end(),
                               [&](const AptStand& s) { return stand_name.empty() || s.name == stand_name; });
        if (at == airport_->stands.end()) return Fail(airport_id + " has no stand '" + stand_name + "'");
        stand_ = &*at;
        type_ = &TypeFor(type_icao);
        offset_ = offset;
        nose_dist_ = from;

        sim::SetReferencePoint(stand_->lat, stand_->lon);
        sim::AddNavAirport(airport_->id, stand_->lat, stand_->lon);
        const std::string acf = xp_root_ + "Aircraft.acf";
        std::ofstream(acf) << "I\n1100 Version\nACF\nP acf/_pe_xyz/1 "
                           << (type_->eye_height - type_->ref_height) / 0.3048f << "\n";
        sim::SetAircraftModel(acf);
        std::string icao = type_icao;
        icao.resize(40, '\0');
        sim::SetBytes("sim/aircraft/view/acf_ICAO", icao);
        sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {-type_->nw_z, -type_->mw_z});
        sim::SetFloat("sim/flightmodel/position/latitude", float(stand_->lat));
        sim::SetFloat("sim/flightmodel/position/longitude", float(stand_->lon));
        sim::SetFloat("sim/flightmodel/position/local_y", type_->ref_height);
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 600000.0f);
        sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
        sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {1, 1});
        XPLMWorldToLocal(stand_->lat, stand_->lon, 0, &stand_x_, &stand_y_, &stand_z_);
        Place();
        return true;
    }

    // Starts and enables the plugin, loads the aircraft and waits out the ground dead time;
    // in Manual mode the plugin's activate command follows.
    bool Start(bool manual) {
        if (!plugin_.Start()) {
            watch_.Look();
            return Fail("the plugin refused to start");
        }
        plugin_.Enable();
        plugin_.ReceiveMessage(102, 0);  // the user's aircraft is loaded
        if (manual) XPLMSetDatai(XPLMFindDataRef("Ulvaron/operation_mode"), 1);
        Run(12.0f);  // the plugin takes a ground change over only after 10 s
        if (manual) {
            SetCommandOnce("Ulvaron/activate");
            Run(1.0f);
        }
        return true;
    }

    // Clicks the stand's line in the control window, opening it first.
    bool Select(const std::string& stand_name) {
        auto at = std::find_if(airport_->stands.begin(), airport_->stands.end(),
                               [&](const AptStand& s) { return s.name == stand_name; });
        if (at == airport_->stands.end()) return Fail(airport_->id + " has no stand '" + stand_name + "'");
        std::string error;
        if (!window::Open(error) || !window::ClickLine(int(at - airport_->stands.begin()) + 1, error))
            return Fail(error);
        Run(0.5f);
        return true;
    }

    // Taxis at 8 m/s, slowing in the last 20 m, until the DGS shows STOP (or TOO FAR) or the
    // nose wheel is at the stop position.
    void Taxi() {
        for (float t = 0; t < 300.0f && nose_dist_ > 0.0f && watch_.status() < 2.0f; t += kFrame) {
            float speed = std::clamp(8.0f * nose_dist_ / 20.0f, 0.5f, 8.0f);
            nose_dist_ = std::max(0.0f, nose_dist_ - speed * kFrame);
            Place();
            Run(kFrame);
        }
    }

    // Parking brake, then beacon and engines off, and time for the jetway.
    void Park() {
        Run(2.0f);
        sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
        Run(2.0f);
        sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
        sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {0, 0});
        Run(12.0f);
    }

    void Stop() {
        plugin_.Disable();
        plugin_.Stop();
        sim::DestroyWidgets();  // while the plugin's widget functions are still loaded
        watch_.Look();
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            sim::RunFrames(1);
            watch_.Look();
        }
    }

  private:
    bool Fail(const std::string& why) {
        out_ << "ulvaron-sim: " << why << "\n";
        return false;
    }

    // The aircraft in the stand's frame: the nose wheel nose_dist_ before the stop and
    // offset_ to the right of the centre line, heading along it.
    void Place() {
        const float s = std::sin(stand_->hdgt * kD2R), c = std::cos(stand_->hdgt * kD2R);
        float along = nose_dist_ + type_->nw_z;
        sim::SetFloat("sim/flightmodel/position/local_x", float(stand_x_) + c * offset_ - s * along);
        sim::SetFloat("sim/flightmodel/position/local_z", float(stand_z_) + s * offset_ + c * along);
        sim::SetFloat("sim/flightmodel2/position/true_psi", stand_->hdgt);
    }

    const std::string& xp_root_;
    sim::PluginBinary& plugin_;
    std::ostream& out_;
    Watcher watch_;
    const AptAirport* airport_ = nullptr;
    const AptStand* stand_ = nullptr;
    const AircraftType* type_ = nullptr;
    double stand_x_ = 0, stand_y_ = 0, stand_z_ = 0;
    float offset_ = 0, nose_dist_ = 0;
};

}  // namespace

int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& o,
               std::ostream& out) {
    Scenario scenario(xp_root, plugin, out, o.verbose);
    if (!scenario.Prepare(o.airport, o.stand, o.type, o.from, o.offset) || !scenario.Start(o.manual)) return 1;
    if (!o.select.empty() && !scenario.Select(o.select)) return 1;
    scenario.Taxi();
    scenario.Park();
    out << "jetway commands: " << sim::CommandCount("sim/ground_ops/jetway") << "\n";
    scenario.Stop();
    return 0;
}

int DrawWindow(const std::string& xp_root, sim::PluginBinary& plugin, const WindowOptions& o, std::ostream& out) {
    Scenario scenario(xp_root, plugin, out, o.verbose);
    if (!scenario.Prepare(o.airport, o.stand, "A320", 150.0f, 0.0f) || !scenario.Start(false)) return 1;
    std::string error;
    if (!window::Open(error)) {
        out << "ulvaron-sim: " << error << "\n";
        return 1;
    }
    if (!o.select.empty() && !scenario.Select(o.select)) return 1;
    scenario.Run(0.5f);
    bool written = window::WritePng(o.png, error);
    if (written)
        out << "window drawn into " << o.png << "\n";
    else
        out << "ulvaron-sim: " << error << "\n";
    scenario.Stop();
    return written ? 0 : 1;
}
