// Docking guidance at the airport the aircraft is on: the runtime airport with one Stand
// per stand of its record, each VDGS post or the shared marshaller placed on the terrain,
// the choice of the stand being approached, the docking state machine that computes what
// the DGS shows, and the per-airport stand configuration files.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "XPLMInstance.h"
#include "XPLMScenery.h"
#include "apt_airport.h"
#include "closing_speed.h"

// Kinds of docking guidance. kAutomatic is a request only: VDGS with a jetway, else marshaller.
constexpr int kMarshaller = 0;
constexpr int kVDGS = 1;
constexpr int kAutomatic = 2;

// The distances a DGS object may stand ahead of the stop position, in metres: the user's
// closer steps wrap from below the first to the second, the marshaller's eye distance is held
// between them, and a configuration entry outside them is not taken.
constexpr float kMinDgsDist = 8.0f;
constexpr float kMaxDgsDist = 30.0f;

// The marshaller's eye distance until it is worked out from the pilot's eye height, in metres.
constexpr float kDefaultMarshallerPeDist = 25.0f;

// What a DGS shows, as the values of "Ulvaron/dgs/status", "Ulvaron/dgs/track" and
// "Ulvaron/dgs/lr". The 3D objects in resources/ read these numbers: they never change.
enum class DgsStatus : int {
    kNone = 0,       // nothing to show: a dark post, ENGAGED, DONE
    kGuiding = 1,    // an aircraft is being guided (TRACK; ENGAGED at a stand the user picked)
    kStop = 2,       // the stop position is reached (GOOD)
    kParked = 3,     // PARKED
    kOvershoot = 4,  // past the stop position (BAD)
};
enum class DgsTrack : int {
    kNone = 0,        // no tracking display
    kIdentified = 1,  // the aircraft is identified, still too far for its deviation to show
    kTracking = 2,    // azimuth, steering cue and distance shown
    kFinal = 3,       // the same in the last metres
};
enum class DgsLr : int {
    kNone = 0,   // no steering cue
    kRight = 1,  // steer right: the heading must turn clockwise
    kLeft = 2,   // steer left
    kStop = 3,   // the stop lamps of GOOD and BAD
};

// The aircraft seen from a stand: x metres right of the centre line and plane_dist metres
// before the stop position (looking along the stand heading), local_hdgt degrees off it.
struct StandFrame {
    float x, plane_dist, local_hdgt, sin_local_hdgt, cos_local_hdgt;
    // The same for a point `z` metres ahead of the aircraft's reference point along its
    // heading (a wheel).
    float LateralAt(float z) const { return x + z * sin_local_hdgt; }
    float DistAt(float z) const { return plane_dist - z * cos_local_hdgt; }
};

// One stand of the loaded airport. Owns the instance of its VDGS post while it is a VDGS
// stand and destroys it with itself. Movable so that a table can hold it; never copied.
class Stand {
  public:
    Stand(const AptStand& as, float elevation, int dgs_type, float dgs_dist);
    ~Stand();
    Stand(Stand&& other) noexcept;
    Stand(const Stand&) = delete;
    Stand& operator=(const Stand&) = delete;
    Stand& operator=(Stand&&) = delete;

    void SetDgsType(int new_type);  // kMarshaller, kVDGS or kAutomatic
    void CycleDgsType();
    void SetDgsDist();     // places the DGS object dgs_dist_ ahead of the stop position
    void DgsMoveCloser();  // 10 % closer (1 to 3 m), wrapping from below 8 m to 30 m
    void Deactivate();     // the VDGS post goes dark
    // Feeds one value vector to the VDGS post; VDGS stands only.
    // `slow`: SLOW in place of the type.
    void SetState(DgsStatus status, DgsTrack track, DgsLr lr, float azimuth, float distance,
                  bool show_icao, bool slow);

    // The aircraft at local x, z with true heading `plane_hdgt`, in this stand's frame.
    StandFrame Frame(float plane_x, float plane_z, float plane_hdgt) const;

    const std::string& name() const { return as_->name; }
    const AptStand& record() const { return *as_; }
    int dgs_type() const { return dgs_type_; }
    float dgs_dist() const { return dgs_dist_; }
    bool is_wet() const { return is_wet_; }

  private:
    friend class Airport;
    friend struct AirportTestAccess;

    const AptStand* as_;
    float x_ = 0, y_ = 0, z_ = 0;  // the stop position, local metres, on the terrain
    float sin_hdgt_ = 0, cos_hdgt_ = 0;
    int dgs_type_ = -1;
    bool is_wet_ = false;
    XPLMDrawInfo_t drawinfo_{};  // where the DGS object stands
    XPLMInstanceRef vdgs_inst_ = nullptr;
    float dgs_dist_ = 0;
    float marshaller_max_dist_ = 0;  // the distance recorded for a marshaller stand
};

// The one marshaller figure, shown at the stand being served. Owns its instance.
class Marshaller {
  public:
    Marshaller();
    ~Marshaller();
    Marshaller(const Marshaller&) = delete;
    Marshaller& operator=(const Marshaller&) = delete;

    // `slow`: the "slow down" signal.
    void SetPos(const XPLMDrawInfo_t& position, DgsStatus status, DgsTrack track, DgsLr lr,
                float distance, bool slow);

  private:
    XPLMInstanceRef inst_;
};

// The marshaller while one is shown, and the farthest it may stand from the stop position,
// worked out from the pilot's eye height once per reset.
extern std::unique_ptr<Marshaller> marshaller;
extern float marshaller_pe_dist;
extern bool marshaller_pe_dist_updated;

// The azimuth a VDGS shows for a deviation in degrees: -4 to 4 in steps of 0.5, 4 from
// 10 degrees on.
float QuantisedAzimuth(float azimuth_deg);

// Whether a stand's display, `dgs_dist` metres beyond its stop, sees a nose wheel `nw_x` metres
// right of its line and `nw_dist` before the stop within its track window's angle; one that
// already guides the aircraft (`guided`) keeps it at any angle in the last metres.
bool WithinTrackAngle(float nw_x, float nw_dist, float dgs_dist, bool guided);

// Stand name -> (kMarshaller or kVDGS, distance in metres), read from configuration files.
using StandCfg = std::unordered_map<std::string, std::pair<int, float>>;

// Adds the valid entries of the configuration file at `path` to `cfg`; a file that cannot
// be opened adds nothing, silently.
void LoadCfg(const std::string& path, StandCfg& cfg);

// The stand configuration of airport `id`: the user's file, or the shipped file when the
// user's gives nothing; `from_user` (if given) tells which. Nothing for an id that cannot
// name a file. `keep_user_file` (if given) tells that the user's file is there but cannot be
// read (not a regular file, not to be opened, NUL bytes, UTF-16 text), with one log line: it
// must never be replaced.
StandCfg ReadStandCfg(const std::string& id, bool* from_user = nullptr,
                      bool* keep_user_file = nullptr);

// The airport the aircraft is on. Owns its stands; at most one exists at a time.
class Airport {
  public:
    enum state_t : int {
        INACTIVE,
        ACTIVE,
        ENGAGED,
        TRACK,
        GOOD,
        BAD,
        PARKED,
        DONE
    };
    static const char* const state_str[];

    // The flight-loop intervals StateMachine returns, in the simulator's convention (positive:
    // seconds; negative: frames; 0: no more calls).
    static constexpr float kStopCalling = 0.0f;     // after a fatal error
    static constexpr float kIdleInterval = 2.0f;    // nothing to guide: inactive, or no stand
    static constexpr float kStepInterval = 0.2f;    // a docking step
    static constexpr float kFinalInterval = 0.03f;  // a step in the last metres (DgsTrack::kFinal)
    static constexpr float kNextFrame = -1.0f;      // after a state transition

    // The runtime airport for `id`, or null (with one log line) when it is not served.
    static std::unique_ptr<Airport> LoadAirport(const std::string& id);

    explicit Airport(const AptAirport& apt);
    ~Airport();  // writes the user's stand changes, removes the posts and the marshaller
    Airport(const Airport&) = delete;
    Airport& operator=(const Airport&) = delete;

    const std::string& name() const { return name_; }
    state_t state() const { return state_; }
    bool served() const { return state_ > INACTIVE; }  // guidance is running
    int nstands() const { return static_cast<int>(stands_.size()); }
    const Stand& stand(int idx) const { return stands_.at(idx); }
    int active_stand() const { return active_stand_; }      // the stand served, or -1
    int selected_stand() const { return selected_stand_; }  // the user's pick, -1 automatic
    // The nose wheel at the last docking step: metres short of the active stand's stop and
    // right of its line; 0 while no stand guides the aircraft (TRACK to PARKED).
    float nose_distance() const { return Guiding() ? nose_dist_ : 0.0f; }
    float nose_lateral() const { return Guiding() ? nose_lateral_ : 0.0f; }

    // Sets the state and ends any service: the active stand's post goes dark, the marshaller
    // goes, its eye distance is reset; INACTIVE also drops the user's pick and writes the user's
    // stand file. Called on activation, on a new pick and at the end of a docking.
    void ResetState(state_t new_state);
    void SetSelectedStand(int selected_stand);  // -1: automatic choice
    // The DGS type and name of stand `idx`, 0 <= idx < nstands() (asserted): the control
    // window's list.
    std::tuple<int, const std::string> GetStand(int idx) const;
    int GetDgsType() const;  // of the picked stand, else of the active one, else kMarshaller

    // The user's changes, applied to the active stand.
    void CycleDgsType();
    void SetDgsType(int dgs_type);
    void DgsMoveCloser();

    // Makes the stand the user picked, or else the one the aircraft is taxiing to and that can
    // take it, the active stand in ENGAGED; a search that finds none changes nothing, nor one
    // in DONE. Run by StateMachine.
    void FindNearestStand();
    float StateMachine();  // one docking step; returns the next flight-loop interval
    void FlushUserCfg();   // writes the user's configuration file when something changed

  private:
    friend struct AirportTestAccess;
    struct SearchPose;

    // Whether stand i can take the aircraft and may be the one it is taxiing to, and how well
    // it lies for it (lower is better).
    bool Candidate(int i, const SearchPose& pose, double& score) const;
    // Of the alternates of stand `best` (stops a few metres apart), the one whose width class
    // is nearest the aircraft's, into `best` and `best_score`.
    void ChooseAlternate(int& best, double& best_score, const SearchPose& pose) const;
    // Whether the guided stand keeps the service although `best` won this search: the
    // aircraft is lined up with the guided stand or turns as its steering cue asks, or `best`
    // has not yet won twice in a row.
    bool KeepsGuidedStand(int best, const SearchPose& pose);

    bool Guiding() const { return active_stand_ >= 0 && state_ >= TRACK && state_ <= PARKED; }

    std::string name_;
    state_t state_ = INACTIVE;
    std::vector<Stand> stands_;
    int active_stand_ = -1;
    int selected_stand_ = -1;
    int takeover_stand_ = -1;  // won the last search while another stand was guided to
    bool user_cfg_changed_ = false;
    bool user_cfg_kept_ = false;  // the user's file is there but unreadable: never replaced
    DgsStatus status_ = DgsStatus::kNone;
    DgsTrack track_ = DgsTrack::kNone;
    DgsLr lr_ = DgsLr::kNone;
    float state_ts_ = 0;
    float distance_ = 0;
    float nose_dist_ = 0, nose_lateral_ = 0;
    ClosingSpeed closing_;  // of the active stand
    float sin_wave_prev_ = 0;
    float nearest_stand_ts_ = 0;
    float search_hdgt_ = 0;  // the aircraft's true heading at the previous search
    float status_ts_ = 0;
};
