#include "arrival.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "XPLMDataAccess.h"
#include "XPLMGraphics.h"
#include "XPLMUtilities.h"
#include <chrono>
#include <thread>

#include "aircraft.h"
#include "apt_airport.h"
#include "dgs_datarefs.h"
#include "dgs_face.h"
#include "dgs_words.h"
#include "file_io.h"
#include "geometry.h"
#include "obj8_render.h"
#include "pilot.h"
#include "stand_axes.h"
#include "ulvaron.h"
#include "window_driver.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kTurnInRadius = 25.0f;  // metres, of the main wheels' turn onto the stand's line
constexpr float kTurnInSpeed = 5.0f;    // m/s along the taxilane
// m/s onto the stand's line: the pilot brakes from the taxilane's speed as the turn begins, at
// kTurnInBraking m/s2, to a walking pace before the stop is near.
constexpr float kTurnInPace = 2.5f;
constexpr float kTurnInBraking = 1.0f;
constexpr float kFastSpeed = 5.0f;       // m/s of a fast approach, until the DGS shows SLOW
constexpr float kTaxiPastStop = 2.0f;    // metres a taxi without the pilot goes on past the stop
constexpr float kDarkWatchDist = 10.0f;  // metres short of the stop in which a blank display counts

// Follows the log and the DGS instances, printing every change a pilot would notice.
class Watcher {
  public:
    // Reads the log from its present end: lines of earlier arrivals are not this one's.
    Watcher(std::ostream& out, bool verbose)
        : out_(out), verbose_(verbose), seen_lines_(sim::LogLines().size()) {}

    // Draws the DGS as a pilot sees it instead of printing value lines; in place (for a
    // terminal) or as a new drawing at each change.
    void ShowFace(bool in_place) {
        face_ = true;
        in_place_ = in_place;
    }
    // Prints nothing: for runs that only count results.
    void Quiet() { quiet_ = true; }
    // Draws the DGS object into DIR/frame-NNN.png at each change of what it shows.
    void DrawFrames(const std::string& dir) { frames_dir_ = dir; }

    void Look() {
        const auto& log = sim::LogLines();
        for (; seen_lines_ < log.size(); ++seen_lines_) {
            const std::string& line = log[seen_lines_];
            if (verbose_) out_ << "  | " << line << "\n";
            if (line.starts_with("Ulvaron: stand: ") &&
                line.find(", dist: ") != std::string::npos) {
                // "stand: NAME, LAT, LON, HDGT, dist: D"; names may repeat, positions do not.
                auto rest = line.rfind(", dist: ");
                auto hdg = line.rfind(", ", rest - 1), lon = line.rfind(", ", hdg - 1),
                     lat = line.rfind(", ", lon - 1);
                served_stand_ = line.substr(16, lat - 16);
                served_lat_ = std::atof(line.c_str() + lat + 2);
                served_lon_ = std::atof(line.c_str() + lon + 2);
                ++served_changes_;
            }
            std::string state = StateIn(line);
            if (!state.empty() && state != state_) {
                state_ = state;
                seen_.insert(state);
                if (!quiet_) Print("state " + state_);
            }
        }
        for (const sim::Instance* inst : sim::Instances()) {
            if (inst->values.size() < 5 || inst->updates == 0) continue;
            // What the display shows: the distance in the half-metre rows of its bar.
            std::array<float, 5> shown = {inst->values[0], inst->values[1], inst->values[2],
                                          inst->values[3],
                                          std::round(inst->values[4] * 2.0f) / 2.0f};
            const bool slow = ShowsSlow(inst->values);
            if (inst->updates == last_updates_[inst] || (shown == shown_ && slow == slow_)) {
                last_updates_[inst] = inst->updates;
                continue;
            }
            last_updates_[inst] = inst->updates;
            if (!frames_dir_.empty()) DrawFrame(*inst);
            slow_ = slow;
            slow_seen_ = slow_seen_ || slow;
            shown_ = shown;
            if (quiet_) continue;
            if (face_) {
                DrawFace(inst->values, inst->object_path.find("Marshaller") != std::string::npos);
                continue;
            }
            std::vector<float> values = inst->values;
            values[4] = shown[4];
            Print(DgsLine(values, inst->object_path.find("Marshaller") != std::string::npos));
        }
    }

    // Prints a line of the scenario's own among what the pilot sees.
    void Note(const std::string& what) {
        if (!quiet_) Print(what);
    }

    float status() const { return shown_[0]; }
    bool slow() const { return slow_; }  // a DGS shows SLOW
    bool slow_seen() const { return slow_seen_; }
    const std::string& state() const { return state_; }
    bool Saw(const std::string& state) const { return seen_.contains(state); }
    // The stand the plugin serves, by the name and position its log gave.
    const std::string& served_stand() const { return served_stand_; }
    double served_lat() const { return served_lat_; }
    double served_lon() const { return served_lon_; }
    // Names may repeat within an airport; positions do not.
    bool Serves(const AptStand& stand) const {
        return served_stand_ == stand.name && std::abs(served_lat_ - stand.lat) < 1e-5 &&
               std::abs(served_lon_ - stand.lon) < 1e-5;
    }
    // How many times the plugin has made a stand active.
    int served_changes() const { return served_changes_; }

  private:
    static std::string StateIn(const std::string& line) {
        // A stand made active says so by its own line: the airport is then ENGAGED.
        if (line.starts_with("Ulvaron: stand: ") && line.find(", dist: ") != std::string::npos)
            return "ENGAGED";
        for (const char* key : {"state transition ", "setting state to ", "new state: "}) {
            auto at = line.find(key);
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + std::string(key).size());
            if (auto arrow = rest.find(" -> "); arrow != std::string::npos)
                rest = rest.substr(arrow + 4);
            return rest.substr(0, rest.find(','));
        }
        return {};
    }

    void Print(const std::string& what) {
        ErasePanel();
        char time[32];
        std::snprintf(time, sizeof time, "%8.2f s  ", sim::SimTime());
        out_ << time << what << "\n";
        DrawPanel();
    }

    void DrawFrame(const sim::Instance& inst) {
        if (inst.values.size() != obj8::kDgsValueCount) return;
        const bool marshaller = inst.object_path.find("Marshaller") != std::string::npos;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%03d.png", frames_++);
        std::string error;
        if (!obj8::RenderObjectPng(inst.object_path, inst.values.data(),
                                   marshaller ? obj8::View::kMarshaller : obj8::View::kVdgsFace,
                                   240, 240, frames_dir_ + name, error))
            std::cerr << "ulvaron-sim: no frame drawn: " << error << "\n";
    }

    void DrawFace(const std::vector<float>& values, bool marshaller) {
        panel_ = marshaller ? std::vector<std::string>{MarshallerSignal(values)} : VdgsFace(values);
        if (in_place_) {
            ErasePanel();
            DrawPanel();
            return;
        }
        char time[32];
        std::snprintf(time, sizeof time, "%8.2f s  ", sim::SimTime());
        for (std::size_t i = 0; i < panel_.size(); ++i)
            out_ << (i == 0 ? std::string(time) : std::string(12, ' ')) << panel_[i] << "\n";
    }

    // The drawing stays under the lines printed so far, redrawn where it stands.
    void ErasePanel() {
        if (!in_place_ || panel_on_screen_ == 0) return;
        out_ << "\x1b[" << panel_on_screen_ << "A\x1b[J";
        panel_on_screen_ = 0;
    }
    void DrawPanel() {
        if (!in_place_) return;
        for (const std::string& line : panel_) out_ << "            " << line << "\n";
        out_.flush();
        panel_on_screen_ = int(panel_.size());
    }

    std::ostream& out_;
    bool verbose_;
    bool face_ = false, in_place_ = false, quiet_ = false;
    std::set<std::string> seen_;
    std::string frames_dir_;
    int frames_ = 0;
    std::string served_stand_;
    double served_lat_ = 0, served_lon_ = 0;
    int served_changes_ = 0;
    std::vector<std::string> panel_;
    int panel_on_screen_ = 0;
    std::size_t seen_lines_;
    std::string state_;
    std::array<float, 5> shown_{};
    bool slow_ = false, slow_seen_ = false;
    std::unordered_map<const sim::Instance*, int> last_updates_;
};

// The airport's user stand file as the plugin left it in the root, if there is one.
void ShowUserStandFile(const std::string& xp_root, const std::string& airport, std::ostream& out) {
    set_directories(xp_root);
    const std::string path = user_cfg_dir + airport + ".cfg";
    LineReader file(path);
    if (file.status() != FileStatus::kOpen) return;
    out << "user stand file '" << path << "':\n";
    for (std::string_view line; file.Next(line);) out << "  " << line << "\n";
}

void SetCommandOnce(const char* name) {
    if (XPLMCommandRef cmd = XPLMFindCommand(name)) XPLMCommandOnce(cmd);
}

// The aircraft at a stand of an airport, with the plugin running: everything the simulator
// and the pilot do in a scenario, frame by frame.
class Scenario {
  public:
    Scenario(const std::string& xp_root, sim::PluginBinary& plugin, std::ostream& out, bool verbose)
        : xp_root_(xp_root), plugin_(plugin), watch_(out, verbose) {}

    Watcher& watch() { return watch_; }

    // Runs `speedup` times faster than the simulator's pace; 0: as fast as it can.
    void Pace(float speedup) {
        speedup_ = speedup;
        wall_start_ = std::chrono::steady_clock::now();
        sim_start_ = sim::SimTime();
    }

    // Finds the stand (the airport's first when `stand_name` is empty) and puts the aircraft
    // `from` metres before it, `offset` to the right, on the ground with the beacon on.
    bool Prepare(const std::string& airport_id, const std::string& stand_name,
                 const std::string& type_icao, const StartPlace& start) {
        const AptAirport* airport = AptAirport::LookupAirport(airport_id);
        if (!airport)
            return Fail("'" + airport_id + "' is not an airport Ulvaron serves in this root");
        auto at = std::find_if(
            airport->stands.begin(), airport->stands.end(),
            [&](const AptStand& s) { return stand_name.empty() || s.name == stand_name; });
        if (at == airport->stands.end())
            return Fail(airport_id + " has no stand '" + stand_name + "'");
        PrepareAt(*airport, *at, type_icao, start);
        return true;
    }

    // The same for one stand of the airport's record: names may repeat within an airport.
    void PrepareAt(const AptAirport& airport, const AptStand& stand, const std::string& type_icao,
                   const StartPlace& start) {
        airport_ = &airport;
        stand_ = &stand;
        offset_ = start.offset;
        nose_dist_ = start.from;
        local_hdgt_ = start.heading_error;
        turn_in_ = start.kind == StartKind::kTurnIn;
        // The pilot's line: the stand's own lead-in line where the start is on it or turns
        // onto it; else the start track.
        if (start.kind == StartKind::kRandom)
            line_ = {start.offset, start.from, start.heading_error};
        else
            line_ = {};

        sim::SetReferencePoint(stand_->lat, stand_->lon);
        sim::AddNavAirport(airport_->id, stand_->lat, stand_->lon);
        type_ = &LoadUserAircraft(xp_root_, type_icao);
        sim::SetFloat("sim/flightmodel/position/latitude", float(stand_->lat));
        sim::SetFloat("sim/flightmodel/position/longitude", float(stand_->lon));
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 600000.0f);
        sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
        sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {1, 1});
        axes_ = StandAxes(*stand_);
        if (turn_in_) {
            // On the taxilane, the main wheels `offset` before the turn, heading across the line.
            const float side = start.offset >= 0 ? 1.0f : -1.0f;
            local_hdgt_ = -90.0f * side;
            main_lateral_ = side * (kTurnInRadius + std::abs(start.offset));
            main_dist_ = start.from;
            Roll(0, 0, 0);
        }
        Place();
    }

    // Starts and enables the plugin, loads the aircraft and waits out the ground dead time;
    // in Manual mode the plugin's activate command follows.
    bool Start(bool manual, bool wait_for_ground = true) {
        if (!plugin_.Start()) {
            watch_.Look();
            return Fail("the plugin refused to start");
        }
        plugin_.Enable();
        plugin_.ReceiveMessage(102, 0);  // the user's aircraft is loaded
        if (manual) XPLMSetDatai(XPLMFindDataRef("Ulvaron/operation_mode"), 1);
        if (!wait_for_ground) return true;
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
        if (at == airport_->stands.end())
            return Fail(airport_->id + " has no stand '" + stand_name + "'");
        std::string error;
        if (!window::Open(error) ||
            !window::ClickLine(int(at - airport_->stands.begin()) + 1, error))
            return Fail(error);
        Run(0.5f);
        return true;
    }

    // What a pilot does from the cockpit to pick the stand: presses "Ulvaron/NAME" or writes
    // a stand's name to "Ulvaron/selected_stand"; then shows the pick as that dataref reads.
    void PickFromCockpit(const CockpitPick& pick) {
        if (pick.write) {
            std::string name = pick.what;
            XPLMSetDatab(XPLMFindDataRef("Ulvaron/selected_stand"), name.data(), 0,
                         int(name.size()));
        } else {
            SetCommandOnce(("Ulvaron/" + pick.what).c_str());
        }
        Run(0.5f);
        watch_.Note("selected stand '" + sim::GetString("Ulvaron/selected_stand") + "'");
    }

    // Waits up to 5 s for the plugin to engage a stand, then switches that stand's DGS between
    // VDGS and marshaller, a change the plugin keeps in the user's stand file.
    bool CycleDgs() {
        for (float t = 0; t < 5.0f && !watch_.Saw("ENGAGED"); t += kFrame) Run(kFrame);
        if (!watch_.Saw("ENGAGED")) return Fail("no stand engaged to switch the DGS of");
        SetCommandOnce("Ulvaron/cycle_dgs");
        Run(0.5f);
        return true;
    }

    // Taxis straight along the aircraft's heading at 8 m/s, down to a walking pace of 2.4 m/s
    // by 30 m before the stop and slower in the last 6 m, until the DGS shows STOP (or TOO FAR)
    // or the nose wheel is kTaxiPastStop beyond the stop. `fast`: at 5 m/s until the DGS shows
    // SLOW.
    void Taxi(bool fast = false) {
        const float lh = local_hdgt_ * kD2R;
        for (float t = 0; t < 300.0f && nose_dist_ > -kTaxiPastStop && watch_.status() < 2.0f;
             t += kFrame) {
            fast = fast && !watch_.slow();
            const float speed =
                fast ? kFastSpeed
                     : std::clamp(std::min(0.4f * nose_dist_, 2.4f + 0.1f * (nose_dist_ - 30.0f)),
                                  0.5f, 8.0f);
            nose_dist_ -= speed * kFrame * std::cos(lh);
            offset_ += speed * kFrame * std::sin(lh);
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
            NoteTakeover();
            NoteDark();
            if (speedup_ > 0)
                std::this_thread::sleep_until(
                    wall_start_ +
                    std::chrono::duration<double>((sim::SimTime() - sim_start_) / speedup_));
        }
    }

    // The aircraft touches down on a runway well away from the stands (on a line parallel to
    // the stand's, 1.5 km aside) at 70 m/s and rolls out to taxi speed; the plugin takes the
    // landing over 10 s after the touch-down. Then it taxis in from where the taxi starts.
    void LandingRoll() {
        const float taxi_start = nose_dist_, offset = offset_;
        offset_ = offset + 1500.0f;
        nose_dist_ = taxi_start + 1500.0f;
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);
        Place();
        Run(2.0f);
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 600000.0f);
        for (float speed = 70.0f; speed > 8.0f; speed -= 3.0f * kFrame) {
            nose_dist_ -= speed * kFrame;
            Place();
            Run(kFrame);
        }
        offset_ = offset;
        nose_dist_ = taxi_start;
        Place();
    }

    // A turn-in start: along the taxilane and through the turn onto the stand's line, as the
    // painted lines lead; the aircraft keeps its speed for the taxi that follows.
    void LeadIn() {
        if (!turn_in_) return;
        const float side = main_lateral_ >= 0 ? 1.0f : -1.0f;
        speed_ = kTurnInSpeed;
        for (float t = 0; t < 120.0f && side * local_hdgt_ < 0.0f; t += kFrame) {
            const bool turning = side * main_lateral_ <= kTurnInRadius;
            if (turning) speed_ = std::max(kTurnInPace, speed_ - kTurnInBraking * kFrame);
            const float turn_rate = side * speed_ / kTurnInRadius / kD2R;
            // The last step of the turn ends on the stand's heading.
            const float turn =
                !turning ? 0.0f
                         : side * std::min(std::abs(turn_rate) * kFrame, -side * local_hdgt_);
            Roll(speed_, turn / kFrame, kFrame);
            Run(kFrame);
        }
    }

    // Taxis with the pilot model flying from what the DGS shows, until it has stopped at
    // the DGS's word, or overshot by 5 m, or 5 minutes have passed.
    void TaxiWithPilot(bool fast = false) {
        Pilot pilot;
        if (fast) pilot.Hurry(kFastSpeed);
        SyncMainWheels();
        for (float t = 0; t < 300.0f && nose_dist_ > -5.0f; t += kFrame) {
            PilotControls c = pilot.Act(StandDisplay(), speed_, kFrame, OnLine());
            const float accel = c.stop ? -1.0f : c.speed > speed_ ? 1.0f : -1.5f;
            speed_ = accel > 0 ? std::min(c.speed, speed_ + accel * kFrame)
                               : std::max(c.speed, speed_ + accel * kFrame);
            Roll(speed_, c.turn_rate, kFrame);
            Run(kFrame);
            // Past the stop window the arrival has gone wrong: remember who served it then.
            if (nose_dist_ < -0.5f) NoteServedAtStop();
            if (c.stop && speed_ == 0.0f) break;
        }
        NoteServedAtStop();
    }

    // The stand served when the taxi ended, or when the nose wheel first left the stop
    // window past the stop; empty before.
    const std::string& served_at_stop() const { return served_at_stop_; }
    // The takeovers so far, in order.
    const std::vector<Takeover>& takeovers() const { return takeovers_; }
    // The own display went blank in the last kDarkWatchDist metres short of the stop.
    bool went_dark() const { return went_dark_; }

    // Where the aircraft stands, from the world: the position and heading the host holds and
    // the nose wheel where this harness put it on the aircraft, against the stand's axes.
    StopPlace Measure() const {
        const float psi = sim::GetFloat("sim/flightmodel2/position/true_psi") * kD2R;
        const float nose_x =
            sim::GetFloat("sim/flightmodel/position/local_x") + type_->nw_z * std::sin(psi);
        const float nose_z =
            sim::GetFloat("sim/flightmodel/position/local_z") - type_->nw_z * std::cos(psi);
        const auto [lateral, along] = axes_.FromLocal(nose_x, nose_z);
        return {along, lateral, watch_.Serves(*stand_)};
    }

  private:
    // The ten values of the stand's DGS, its VDGS post or the marshaller while it stands
    // there; empty while neither does. The pilot looks at this one only: a display at another
    // stand guides someone else.
    std::vector<float> StandDisplay() const {
        for (const sim::Instance* inst : sim::Instances()) {
            if (inst->values.size() != obj8::kDgsValueCount || inst->updates == 0) continue;
            const auto [lateral, along] = axes_.FromLocal(inst->position.x, inst->position.z);
            const float ahead = -along;
            const float turned = std::remainder(inst->position.heading - stand_->hdgt, 360.0f);
            // A stand's DGS stands on its centre line, at most 30 m ahead of the stop, facing in.
            if (std::abs(lateral) < 0.5f && ahead > 0.0f && ahead < 31.0f &&
                std::abs(turned) < 1.0f)
                return inst->values;
        }
        return {};
    }

    // Counts a move of the service away from the own stand after its display guided (track 2
    // or 3), while the nose wheel is still short of the stop.
    void NoteTakeover() {
        if (!stand_) return;
        if (!own_guided_ && watch_.Serves(*stand_)) {
            const std::vector<float> shown = StandDisplay();
            own_guided_ = shown.size() == obj8::kDgsValueCount && shown[2] >= 2.0f;
        }
        if (watch_.served_changes() == served_changes_seen_) return;
        served_changes_seen_ = watch_.served_changes();
        if (own_guided_ && !watch_.Serves(*stand_) && nose_dist_ > 0.0f)
            takeovers_.push_back({watch_.served_stand(), nose_dist_});
    }

    // Notes a display of the own stand that guided and is blank now, with the nose wheel in
    // the last metres short of the stop.
    void NoteDark() {
        if (!stand_) return;
        const std::vector<float> shown = StandDisplay();
        const bool guiding = !shown.empty() && shown[0] == 1.0f;
        if (guided_before_ && (shown.empty() || shown[0] == 0.0f)) {
            const float nose_dist = Measure().nose_dist;
            if (nose_dist > 0.0f && nose_dist <= kDarkWatchDist) went_dark_ = true;
        }
        guided_before_ = guiding;
    }

    void NoteServedAtStop() {
        if (!stopped_) served_at_stop_ = watch_.served_stand();
        stopped_ = true;
    }

    // The aircraft against the pilot's line.
    LineView OnLine() const {
        const float h = line_.local_hdgt * kD2R;
        const float dx = offset_ - line_.lateral,
                    dy = line_.nose_dist - nose_dist_;  // dy: along the stand
        return {dx * std::cos(h) - dy * std::sin(h), RA(local_hdgt_ - line_.local_hdgt)};
    }

    // The main wheels roll along the heading; the nose wheel swings around them.
    float Wheelbase() const { return type_->nw_z - type_->mw_z; }
    void SyncMainWheels() {
        const float lh = local_hdgt_ * kD2R;
        main_lateral_ = offset_ - Wheelbase() * std::sin(lh);
        main_dist_ = nose_dist_ + Wheelbase() * std::cos(lh);
    }
    // Rolls the main wheels `seconds` at `speed` while the heading turns at `turn_rate`
    // degrees a second, and places the aircraft there.
    void Roll(float speed, float turn_rate, float seconds) {
        local_hdgt_ += turn_rate * seconds;
        const float lh = local_hdgt_ * kD2R;
        main_dist_ -= speed * std::cos(lh) * seconds;
        main_lateral_ += speed * std::sin(lh) * seconds;
        offset_ = main_lateral_ + Wheelbase() * std::sin(lh);
        nose_dist_ = main_dist_ - Wheelbase() * std::cos(lh);
        Place();
    }

    bool Fail(const std::string& why) {
        std::cerr << "ulvaron-sim: " << why << "\n";
        return false;
    }

    // The aircraft in the stand's frame: the nose wheel nose_dist_ before the stop and
    // offset_ to the right of the centre line, heading local_hdgt_ off the stand's heading.
    void Place() {
        axes_.AircraftAt(offset_, nose_dist_, local_hdgt_, type_->nw_z).WriteWith(sim::SetFloat);
    }

    const std::string& xp_root_;
    sim::PluginBinary& plugin_;
    Watcher watch_;
    const AptAirport* airport_ = nullptr;
    const AptStand* stand_ = nullptr;
    const AircraftType* type_ = nullptr;
    StandAxes axes_;
    float offset_ = 0, nose_dist_ = 0, local_hdgt_ = 0;  // of the nose wheel
    float main_lateral_ = 0, main_dist_ = 0;             // of the main wheels
    // A point of the pilot's line (nose wheel lateral and distance out) and its heading.
    struct {
        float lateral = 0, nose_dist = 0, local_hdgt = 0;
    } line_;
    float speed_ = 0;
    bool turn_in_ = false;
    bool own_guided_ = false, stopped_ = false;
    bool guided_before_ = false, went_dark_ = false;
    int served_changes_seen_ = 0;
    std::vector<Takeover> takeovers_;
    std::string served_at_stop_;
    float speedup_ = 0;
    std::chrono::steady_clock::time_point wall_start_;
    float sim_start_ = 0;
};

}  // namespace

bool ParseStartKind(const std::string& text, StartKind& kind) {
    for (StartKind k : {StartKind::kRandom, StartKind::kAligned, StartKind::kTurnIn})
        if (text == StartKindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

const char* StartKindName(StartKind kind) {
    switch (kind) {
        case StartKind::kAligned: return "aligned";
        case StartKind::kTurnIn: return "turn-in";
        case StartKind::kRandom: break;
    }
    return "random";
}

int FlyArrival(const std::string& xp_root, sim::PluginBinary& plugin, const ArrivalOptions& o,
               std::ostream& out) {
    Scenario scenario(xp_root, plugin, out, o.verbose);
    if (!o.frames.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(Utf8Path(o.frames), ec);
        scenario.watch().DrawFrames(o.frames);
    }
    StartPlace start{o.starts, o.from, o.offset, o.heading_error};
    // Off the stand's heading, the start lies on the straight line at that heading which
    // reaches the stop `offset` to the right of it.
    if (start.kind != StartKind::kTurnIn)
        start.offset -= start.from * std::tan(start.heading_error * kD2R);
    if (!scenario.Prepare(o.airport, o.stand, o.type, start) || !scenario.Start(o.manual)) return 1;
    if (!o.select.empty() && !scenario.Select(o.select)) return 1;
    for (const CockpitPick& pick : o.picks) scenario.PickFromCockpit(pick);
    if (o.cycle_dgs && !scenario.CycleDgs()) return 1;
    scenario.LeadIn();
    if (o.pilot)
        scenario.TaxiWithPilot(o.fast);
    else
        scenario.Taxi(o.fast);
    const StopPlace stop = scenario.Measure();
    char where[120];
    std::snprintf(where, sizeof where, "nose wheel: stop error %.2f m, lateral %.2f m\n",
                  stop.nose_dist, stop.nose_lateral);
    out << where;
    scenario.Park();
    out << "jetway commands: " << sim::CommandCount("sim/ground_ops/jetway") << "\n";
    scenario.Stop();
    ShowUserStandFile(xp_root, o.airport, out);
    return 0;
}

int FlyDemo(const std::string& xp_root, sim::PluginBinary& plugin, const DemoOptions& o,
            std::ostream& out) {
    Scenario scenario(xp_root, plugin, out, o.verbose);
    if (o.in_place) scenario.watch().ShowFace(true);
    if (!scenario.Prepare(o.airport, o.stand, "A320", {StartKind::kAligned, 120.0f}) ||
        !scenario.Start(false, false))
        return 1;
    scenario.Pace(o.speedup);
    scenario.LandingRoll();
    scenario.Taxi();
    scenario.Park();
    out << "jetway commands: " << sim::CommandCount("sim/ground_ops/jetway") << "\n";
    scenario.Stop();
    return 0;
}

int DrawWindow(const std::string& xp_root, sim::PluginBinary& plugin, const WindowOptions& o,
               std::ostream& out) {
    // Where the picture went comes first; the states on the way there follow it.
    std::ostringstream states;
    Scenario scenario(xp_root, plugin, states, o.verbose);
    auto failed = [&] {
        out << states.str();
        return 1;
    };
    if (!scenario.Prepare(o.airport, o.stand, "A320", {}) || !scenario.Start(false))
        return failed();
    std::string error;
    if (!window::Open(error)) {
        std::cerr << "ulvaron-sim: " << error << "\n";
        return failed();
    }
    if (!o.select.empty() && !scenario.Select(o.select)) return failed();
    scenario.Run(0.5f);
    const bool written = window::WritePng(o.png, error);
    scenario.Stop();
    if (!written) {
        std::cerr << "ulvaron-sim: " << error << "\n";
        return failed();
    }
    out << "window drawn into " << o.png << "\n" << states.str();
    return 0;
}

PilotArrival FlyPilotArrival(const std::string& xp_root, const std::string& plugin_path,
                             const AptAirport& airport, const AptStand& stand,
                             const std::string& type, const StartPlace& start, std::ostream* shown,
                             bool verbose) {
    sim::ResetWorld();  // keeps the root
    sim::PluginBinary plugin(plugin_path);
    std::ostringstream quiet;
    Scenario scenario(xp_root, plugin, shown ? *shown : quiet, shown && verbose);
    if (!shown) scenario.watch().Quiet();
    scenario.PrepareAt(airport, stand, type, start);
    PilotArrival result;
    if (!scenario.Start(false)) return result;
    scenario.LeadIn();
    scenario.TaxiWithPilot();
    result.stop = scenario.Measure();
    scenario.Park();
    result.jetways = sim::CommandCount("sim/ground_ops/jetway");
    result.served = scenario.served_at_stop();
    result.takeovers = scenario.takeovers();
    result.dark = scenario.went_dark();
    result.slow = scenario.watch().slow_seen();
    result.ok = result.stop.served && scenario.watch().Saw("PARKED") &&
                scenario.watch().Saw("DONE") && std::abs(result.stop.nose_dist) <= 0.5f &&
                result.jetways == 1;
    scenario.Stop();
    return result;
}
