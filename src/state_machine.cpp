// One docking step: the aircraft measured against the active stand, the docking state
// moved on, and the values the stand's VDGS post or the marshaller shows.
#include <algorithm>
#include <cmath>

#include "airport.h"
#include "geometry.h"
#include "log_msg.h"
#include "plane.h"
#include "ulvaron.h"

namespace {

// atan(lateral / (0.5 * dgs_dist + along)) in degrees, the ratio in double precision.
float AngleDeg(float lateral, float dgs_dist, float along) {
    double ratio = static_cast<double>(lateral) / (0.5 * dgs_dist + along);
    return std::atan(static_cast<float>(ratio)) / kD2R;
}

}  // namespace

float QuantisedAzimuth(float azimuth_deg) {
    float a = std::clamp(azimuth_deg, -10.0f, 10.0f);
    return std::trunc(2.0f * (a * 4.0f / 10.0f)) * 0.5f;
}

float Airport::StateMachine() {
    if (error_disabled) return 0.0f;
    if (state_ == INACTIVE) return 2.0f;

    if (now > nearest_stand_ts_ + 2.0f ||
        (selected_stand_ >= 0 && selected_stand_ != active_stand_)) {
        FindNearestStand();
        nearest_stand_ts_ = now;
    }
    if (active_stand_ < 0) {
        state_ = ACTIVE;
        return 2.0f;
    }

    Stand& stand = stands_[active_stand_];
    const int prev_lr = lr_, prev_track = track_;
    const float prev_distance = distance_;

    // The aircraft in the stand's frame: x to the right of the centre line, distances
    // positive while the stop position lies ahead.
    const float plane_x = XPLMGetDataf(plane_x_dr);
    const float plane_z = XPLMGetDataf(plane_z_dr);
    const float plane_hdgt = XPLMGetDataf(plane_true_psi_dr);
    const bool beacon = plane.BeaconState();

    const StandFrame f = stand.Frame(plane_x, plane_z, plane_hdgt);
    const float x = f.x, local_hdgt = f.local_hdgt;
    const float nw_x = f.LateralAt(plane.nw_z);
    const float nw_dist = f.DistAt(plane.nw_z);
    const float mw_x = f.LateralAt(plane.mw_z);
    const float mw_dist = f.DistAt(plane.mw_z);

    // Azimuth from the nose wheel near the stop, from the main wheels farther out.
    const float u = std::clamp((nw_dist - 6.0f) / 20.0f, 0.0f, 1.0f);
    const float ref_z = plane.nw_z * (1.0f - u) + plane.mw_z * u;
    const float ref_x = f.LateralAt(ref_z);
    const float ref_dist = f.DistAt(ref_z);

    float azimuth = 0.0f;
    if (std::abs(ref_x) > 0.5f && ref_dist > 0.0f) azimuth = AngleDeg(ref_x, stand.dgs_dist_, ref_dist);
    const float nw_angle = nw_dist > 0.0f ? AngleDeg(nw_x, stand.dgs_dist_, nw_dist) : 0.0f;
    const bool in_position = std::abs(mw_x) <= 2.0f && std::abs(nw_dist) <= 0.5f;

    status_ = track_ = lr_ = 0;
    distance_ = nw_dist - 0.5f;
    const float sin_wave = XPLMGetDataf(sin_wave_dr);
    const bool blink = sin_wave_prev_ > 0.0f && sin_wave <= 0.0f;
    sin_wave_prev_ = sin_wave;

    state_t new_state = state_;
    switch (state_) {
        case ENGAGED:
            if (!beacon)
                new_state = DONE;
            else if (distance_ <= 105.0f && std::abs(nw_angle) <= 15.0f)
                new_state = TRACK;
            break;

        case TRACK:
            if (!beacon)
                new_state = DONE;
            else if (in_position)
                new_state = GOOD;
            else if (nw_dist < -0.5f)
                new_state = BAD;
            else if (distance_ > 105.0f || std::abs(nw_angle) > 15.0f)
                new_state = ENGAGED;
            else
                status_ = 1;
            break;

        case GOOD: {
            status_ = 2;
            lr_ = 3;
            const float parkbrake = XPLMGetDataf(parkbrake_dr);
            if (!in_position)
                new_state = TRACK;
            else if (parkbrake > 0.5f || !beacon)
                new_state = PARKED;
            break;
        }

        case BAD:
            if (!beacon && now > state_ts_ + 5.0f) {
                ResetState(INACTIVE);
                return 0.2f;
            }
            if (nw_dist >= -0.5f) {
                new_state = TRACK;
            } else {
                status_ = 4;
                lr_ = 3;
            }
            break;

        case PARKED:
            status_ = 3;
            lr_ = 0;
            if (!beacon) {
                if (operation_mode == 0 && !plane.dont_connect_jetway && toggle_jetway_cmdr)
                    XPLMCommandOnce(toggle_jetway_cmdr);
                new_state = DONE;
            }
            break;

        case DONE:
            if (now > state_ts_ + 5.0f) {
                ResetState(INACTIVE);
                return 0.2f;
            }
            break;

        default:
            return 0.2f;
    }

    if (new_state != state_) {
        LogMsg("state transition %s -> %s, beacon: %d", state_str[state_], state_str[new_state], beacon);
        state_ = new_state;
        state_ts_ = now;
        return -1.0f;
    }

    float interval = 0.2f;
    if (state_ == TRACK) {
        if (distance_ > 85.0f) {
            track_ = 1;  // the aircraft is identified, no deviation shown yet
        } else {
            azimuth = std::clamp(azimuth, -15.0f, 15.0f);
            const float d_hdgt = -3.5f * azimuth - local_hdgt;
            if (now > status_ts_ + 2.0f)
                LogMsg("azimuth: %0.1f, mw: (%0.1f, %0.1f), nw: (%0.1f, %0.1f), ref: (%0.1f, %0.1f), "
                       "x: %0.1f, local_hdgt: %0.1f, d_hdgt: %0.1f",
                       azimuth, mw_x, mw_dist, nw_x, nw_dist, ref_x, ref_dist, x, local_hdgt, d_hdgt);
            lr_ = d_hdgt < -1.5f ? 2 : d_hdgt > 1.5f ? 1 : 0;

            azimuth = QuantisedAzimuth(azimuth);

            if (distance_ <= 6.0f) {
                track_ = 3;
                interval = 0.03f;
            } else {
                track_ = 2;
            }
            // Cues change only at a blink; a marshaller starts its last-6-m signal at one.
            if (!blink) {
                lr_ = prev_lr;
                if (stand.dgs_type_ == kMarshaller && track_ == 3 && prev_track == 2) {
                    track_ = 2;
                    distance_ = prev_distance;
                }
            }
        }
    }

    if (track_ <= 1) {
        azimuth = 0.0f;
        distance_ = 0.0f;
    } else {
        distance_ = std::clamp(distance_, -0.5f, 12.0f);
    }
    if (now > status_ts_ + 2.0f) {
        LogMsg("stand: %s, state: %s, status: %d, track: %d, lr: %d, distance: %0.2f, azimuth: %0.1f",
               stand.name().c_str(), state_str[state_], status_, track_, lr_, distance_, azimuth);
        status_ts_ = now;
    }

    if (stand.dgs_type_ == kVDGS) {
        if (state_ == ENGAGED && active_stand_ == selected_stand_)
            stand.SetState(1, 1, 0, 0.0f, 0.0f, true);  // a stand the user picked greets at once
        else
            stand.SetState(status_, track_, lr_, azimuth, distance_, state_ == TRACK);
    } else {
        if (!marshaller) marshaller = std::make_unique<Marshaller>();
        marshaller->SetPos(stand.drawinfo_, status_, track_, lr_, distance_);
    }
    return interval;
}
