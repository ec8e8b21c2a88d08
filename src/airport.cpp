// The runtime airport: its stands, its state, the user's changes and the stand selection.
#include <cassert>
#include <cmath>

#include "aircraft_types.h"
#include "airport.h"
#include "geometry.h"
#include "log_msg.h"
#include "plane.h"
#include "ulvaron.h"
#include "ulvaron_ui.h"

const char* const Airport::state_str[] = {"INACTIVE", "ACTIVE", "ENGAGED", "TRACK",
                                          "GOOD",     "BAD",    "PARKED",  "DONE"};

std::unique_ptr<Airport> Airport::LoadAirport(const std::string& id) {
    const AptAirport* apt = AptAirport::LookupAirport(id);
    if (!apt) return nullptr;
    return std::make_unique<Airport>(*apt);
}

namespace {
// The DGS distance (m) of a stand that no configuration file names: with a jetway (a VDGS post
// by the automatic rule), and without (a marshaller).
constexpr float kJetwayStandDist = 15.0f;
constexpr float kOpenStandDist = 25.0f;
}  // namespace

Airport::Airport(const AptAirport& apt) : name_(apt.id) {
    stands_.reserve(apt.stands.size());
    float elevation = XPLMGetDataf(plane_elevation_dr);
    StandCfg cfg = ReadStandCfg(name_, nullptr, &user_cfg_kept_);
    for (const AptStand& as : apt.stands) {
        int type = kAutomatic;
        float dist = as.has_jw ? kJetwayStandDist : kOpenStandDist;
        if (auto it = cfg.find(as.name); it != cfg.end()) {
            std::tie(type, dist) = it->second;
            LogMsg("found in config '%s', %d, %0.1f", as.name.c_str(), type, dist);
        }
        stands_.emplace_back(as, elevation, type, dist);
    }
}

Airport::~Airport() {
    FlushUserCfg();
    LogMsg("Airport '%s' destructed", name_.c_str());
    // The marshaller belongs to this airport's service: it must not outlive it.
    marshaller.reset();
}

void Airport::ResetState(state_t new_state) {
    if (new_state != state_) LogMsg("setting state to %s", state_str[new_state]);
    state_ = new_state;
    if (active_stand_ >= 0) stands_[active_stand_].Deactivate();
    active_stand_ = -1;
    takeover_stand_ = -1;
    closing_.Reset();
    marshaller.reset();
    if (new_state == INACTIVE) {
        selected_stand_ = -1;
        FlushUserCfg();
    }
    marshaller_pe_dist_updated = false;
    marshaller_pe_dist = kDefaultMarshallerPeDist;
    UpdateUI(true);
}

void Airport::SetSelectedStand(int selected_stand) {
    assert(-1 <= selected_stand && selected_stand < (int)stands_.size());
    if (selected_stand == selected_stand_) return;
    selected_stand_ = selected_stand;
    if (state_ > ACTIVE) ResetState(ACTIVE);
}

std::tuple<int, const std::string> Airport::GetStand(int idx) const {
    assert(0 <= idx && idx < (int)stands_.size());
    const Stand& stand = stands_[idx];
    return {stand.dgs_type_, stand.name()};
}

int Airport::GetDgsType() const {
    if (selected_stand_ >= 0) return stands_[selected_stand_].dgs_type_;
    if (active_stand_ >= 0) return stands_[active_stand_].dgs_type_;
    return kMarshaller;
}

void Airport::CycleDgsType() {
    if (active_stand_ < 0) return;
    stands_[active_stand_].CycleDgsType();
    user_cfg_changed_ = true;
}

void Airport::SetDgsType(int dgs_type) {
    if (active_stand_ < 0) return;
    stands_[active_stand_].SetDgsType(dgs_type);
    user_cfg_changed_ = true;
}

void Airport::DgsMoveCloser() {
    if (active_stand_ < 0) return;
    stands_[active_stand_].DgsMoveCloser();
    user_cfg_changed_ = true;
}

namespace {
// A stand turned more than this many degrees from the aircraft's heading is not one it is
// heading for.
constexpr float kMaxStandHdgt = 90.0f;
// While the pilot follows a stand's guidance, another stand turned more than this many degrees
// from the aircraft's heading is one it is not taxiing to, and cannot take the service over.
constexpr float kTakeoverMaxHdgt = 30.0f;
// Nor can one turned more than this many degrees further from the heading than the stand being
// guided to: the aircraft is lined up with its own stand, not turning toward the other.
constexpr float kTakeoverHdgtMargin = 10.0f;
// Nor is a stand a candidate whose stop position lies more than kMaxStandReach metres from the
// nose wheel, or more than kMaxPastStop metres behind it.
constexpr float kMaxStandReach = 155.0f;
constexpr float kMaxPastStop = 4.0f;
// From kConeStartDist metres before the stop position on, the stop must lie within
// kMaxConeBearing degrees of the stand's line as seen from the nose wheel, and an aircraft more
// than kTurnTestLateral metres off the line must not have to turn more than kMaxTurn degrees
// toward it.
constexpr float kConeStartDist = 10.0f;
constexpr float kMaxConeBearing = 60.0f;
constexpr float kTurnTestLateral = 10.0f;
constexpr float kMaxTurn = 60.0f;
// A metre off a stand's centre line weighs as much as this many metres along it: an aircraft
// on its own stand's line keeps it against a parallel neighbour whose stop lies a little nearer.
constexpr float kLateralWeight = 10.0f;
// An aircraft whose nose wheel is within kLinedUpLateral metres of a stand's line, its heading
// within kLinedUpHdgt degrees of the stand's, is lined up with that stand.
constexpr float kLinedUpLateral = 2.0f;
constexpr float kLinedUpHdgt = 10.0f;
// An aircraft whose heading turned at least this many degrees since the previous search, the
// way the guided display's steering cue asks, is following that display.
constexpr float kFollowsCueTurn = 1.0f;
// Stands whose stops lie closer than kAlternateReach metres, headings within kAlternateHdgt
// degrees, are alternates, one place for aircraft of different sizes: no two aircraft can
// stand at both at once, as the smallest wingspans are wider.
constexpr float kAlternateReach = 7.5f;
constexpr float kAlternateHdgt = 10.0f;
// A stand whose display cannot see the aircraft (outside its track window's angle) scores this
// much more: every stand whose display could guide it from where it is comes first. An
// aircraft rolling on past a stand, or drifting off its line, is served by the one it heads
// for before it has left that one's window too.
constexpr double kUnseenScore = 1.0e6;
// How far a stand's width class lies above the aircraft's, for a choice among alternates; a
// stand without a class comes after those with one.
constexpr int kUnknownClassExcess = 100;

int ClassExcess(const AptStand& stand, char aircraft_class) {
    return stand.width_class ? stand.width_class - aircraft_class : kUnknownClassExcess;
}
}  // namespace

// The aircraft as one search sees it.
struct Airport::SearchPose {
    float x, z, hdgt;      // local position and true heading
    bool guiding = false;  // a stand's display guides it
    // While guiding: the farthest another stand may be turned.
    float takeover_max_hdgt = kTakeoverMaxHdgt;
    float turned = 0;  // degrees the heading turned since the previous search, clockwise
};

bool Airport::Candidate(int i, const SearchPose& pose, double& score) const {
    const Stand& s = stands_[i];
    if (s.is_wet_) return false;
    const StandFrame f = s.Frame(pose.x, pose.z, pose.hdgt);
    const float local_hdgt = f.local_hdgt;
    if (std::abs(local_hdgt) > kMaxStandHdgt) return false;
    if (pose.guiding && i != active_stand_ && std::abs(local_hdgt) > pose.takeover_max_hdgt)
        return false;

    float nw_x = f.LateralAt(plane.nw_z);
    float nw_dist = f.DistAt(plane.nw_z);

    if (std::sqrt(nw_x * nw_x + nw_dist * nw_dist) > kMaxStandReach) return false;
    if (nw_dist < -kMaxPastStop) return false;
    if (nw_dist > kConeStartDist) {
        // Only stands inside a cone ahead of the nose, and not behind a turn the aircraft
        // cannot make.
        float a = static_cast<float>(std::atan(static_cast<double>(nw_x) / nw_dist) / kD2R);
        if (std::abs(a) > kMaxConeBearing) return false;
        float r = RA(-a - local_hdgt);
        if (nw_x > kTurnTestLateral && r < -kMaxTurn) return false;
        if (nw_x < -kTurnTestLateral && r > kMaxTurn) return false;
    }
    // Last, as it reads the stand's record: most stands are out of reach.
    if (!StandTakes(*s.as_, plane.size)) return false;
    const float weighted_x = kLateralWeight * nw_x;
    score = std::sqrt(weighted_x * weighted_x + nw_dist * nw_dist);
    if (!WithinTrackAngle(nw_x, nw_dist, s.dgs_dist(), pose.guiding && i == active_stand_))
        score += kUnseenScore;
    return true;
}

void Airport::ChooseAlternate(int& best, double& best_score, const SearchPose& pose) const {
    const char aircraft_class = plane.size.width_class;
    const Stand& first = stands_[best];
    int excess = ClassExcess(*first.as_, aircraft_class);
    if (!aircraft_class || excess == 0) return;
    const int first_index = best;
    for (int i = 0; i < (int)stands_.size(); ++i) {
        const Stand& s = stands_[i];
        const float dx = s.x_ - first.x_, dz = s.z_ - first.z_;
        if (i == first_index || dx * dx + dz * dz >= kAlternateReach * kAlternateReach ||
            std::abs(RA(s.as_->hdgt - first.as_->hdgt)) > kAlternateHdgt)
            continue;
        double score;
        const int e = ClassExcess(*s.as_, aircraft_class);
        if (!Candidate(i, pose, score) || e > excess) continue;
        if (e == excess && score >= best_score) continue;
        best = i;
        best_score = score;
        excess = e;
    }
}

bool Airport::KeepsGuidedStand(int best, const SearchPose& pose) {
    double active_score;
    if (!pose.guiding || active_stand_ < 0 || best == active_stand_ ||
        !Candidate(active_stand_, pose, active_score)) {
        takeover_stand_ = -1;
        return false;
    }
    auto lined_up = [&](int i) {
        const StandFrame f = stands_[i].Frame(pose.x, pose.z, pose.hdgt);
        return std::abs(f.LateralAt(plane.nw_z)) <= kLinedUpLateral &&
               std::abs(f.local_hdgt) <= kLinedUpHdgt;
    };
    const bool follows_cue = (lr_ == DgsLr::kRight && pose.turned >= kFollowsCueTurn) ||
                             (lr_ == DgsLr::kLeft && pose.turned <= -kFollowsCueTurn);
    if (lined_up(active_stand_) || follows_cue) {
        takeover_stand_ = -1;
        return true;
    }
    if (!lined_up(best) && best != takeover_stand_) {
        takeover_stand_ = best;
        return true;
    }
    takeover_stand_ = -1;
    return false;
}

void Airport::FindNearestStand() {
    if (active_stand_ >= 0 && active_stand_ == selected_stand_) return;
    // The docking is over: the service stays where it was, whatever the search would find.
    if (state_ == DONE) return;

    const float hdgt = XPLMGetDataf(plane_true_psi_dr);
    SearchPose pose{XPLMGetDataf(plane_x_dr), XPLMGetDataf(plane_z_dr), hdgt};
    pose.turned = RA(hdgt - search_hdgt_);
    search_hdgt_ = hdgt;

    int best = -1;
    double best_score = 1.0e10;
    if (selected_stand_ >= 0) {
        if (selected_stand_ == active_stand_) return;
        best = selected_stand_;
        best_score = 0.0;
    } else {
        pose.guiding = state_ == TRACK || state_ == GOOD || state_ == BAD || state_ == PARKED;
        if (pose.guiding && active_stand_ >= 0) {
            float active_off =
                std::abs(stands_[active_stand_].Frame(pose.x, pose.z, pose.hdgt).local_hdgt);
            pose.takeover_max_hdgt = std::min(kTakeoverMaxHdgt, active_off + kTakeoverHdgtMargin);
        }
        for (int i = 0; i < (int)stands_.size(); ++i) {
            double score;
            if (Candidate(i, pose, score) && score < best_score) {
                best = i;
                best_score = score;
            }
        }
        if (best < 0) {
            takeover_stand_ = -1;
            return;
        }
        ChooseAlternate(best, best_score, pose);
        if (KeepsGuidedStand(best, pose)) return;
    }

    if (best == active_stand_) return;
    Stand& chosen = stands_[best];
    LogMsg("stand: %s, %f, %f, %f, dist: %f", chosen.name().c_str(), chosen.as_->lat,
           chosen.as_->lon, chosen.as_->hdgt, best_score);
    if (active_stand_ >= 0) stands_[active_stand_].Deactivate();
    // The marshaller leaves with the service when it moves to a VDGS stand.
    if (chosen.dgs_type_ == kVDGS) marshaller.reset();
    chosen.SetDgsDist();
    active_stand_ = best;
    closing_.Reset();
    state_ = ENGAGED;
}
