// The runtime airport: its stands, its state, the user's changes and the stand selection.
#include <cassert>
#include <cmath>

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

Airport::Airport(const AptAirport& apt) : name_(apt.id) {
    stands_.reserve(apt.stands.size());
    float elevation = XPLMGetDataf(plane_elevation_dr);
    StandCfg cfg = ReadStandCfg(name_, nullptr, &user_cfg_kept_);
    for (const AptStand& as : apt.stands) {
        int type = kAutomatic;
        float dist = as.has_jw ? 15.0f : 25.0f;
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
    marshaller.reset();
    if (new_state == INACTIVE) {
        selected_stand_ = -1;
        FlushUserCfg();
    }
    marshaller_pe_dist_updated = false;
    marshaller_pe_dist = 25.0f;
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
// A metre off a stand's centre line weighs as much as this many metres along it: an aircraft
// on its own stand's line keeps it against a parallel neighbour whose stop lies a little nearer.
constexpr float kLateralWeight = 10.0f;
// While the pilot follows a stand's guidance, another stand turned more than this many degrees
// from the aircraft's heading is one it is not taxiing to, and cannot take the service over.
constexpr float kTakeoverMaxHdgt = 30.0f;
}  // namespace

void Airport::FindNearestStand() {
    if (active_stand_ >= 0 && active_stand_ == selected_stand_) return;

    float plane_x = XPLMGetDataf(plane_x_dr);
    float plane_z = XPLMGetDataf(plane_z_dr);
    float plane_hdgt = XPLMGetDataf(plane_true_psi_dr);

    int best = -1;
    double best_score = 1.0e10;
    if (selected_stand_ >= 0) {
        if (selected_stand_ == active_stand_) return;
        best = selected_stand_;
        best_score = 0.0;
    } else {
        const bool guiding = state_ == TRACK || state_ == GOOD || state_ == BAD || state_ == PARKED;
        for (int i = 0; i < (int)stands_.size(); ++i) {
            const Stand& s = stands_[i];
            if (s.is_wet_) continue;
            const StandFrame f = s.Frame(plane_x, plane_z, plane_hdgt);
            const float local_hdgt = f.local_hdgt;
            if (std::abs(local_hdgt) > 90.0f) continue;
            if (guiding && i != active_stand_ && std::abs(local_hdgt) > kTakeoverMaxHdgt) continue;

            float nw_x = f.LateralAt(plane.nw_z);
            float nw_dist = f.DistAt(plane.nw_z);

            if (std::sqrt(nw_x * nw_x + nw_dist * nw_dist) > 155.0f) continue;
            if (nw_dist < -4.0f) continue;
            if (nw_dist > 10.0f) {
                // Only stands inside a cone ahead of the nose, and not behind a turn the
                // aircraft cannot make.
                float a = static_cast<float>(std::atan(static_cast<double>(nw_x) / nw_dist) / kD2R);
                if (std::abs(a) > 60.0f) continue;
                float r = RA(-a - local_hdgt);
                if (nw_x > 10.0f && r < -60.0f) continue;
                if (nw_x < -10.0f && r > 60.0f) continue;
            }
            const float weighted_x = kLateralWeight * nw_x;
            double score = std::sqrt(weighted_x * weighted_x + nw_dist * nw_dist);
            if (score < best_score) {
                best = i;
                best_score = score;
            }
        }
        if (best < 0) return;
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
    state_ = ENGAGED;
}
