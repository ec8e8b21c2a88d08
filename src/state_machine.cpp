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

// How often the stand being approached is looked for again, in seconds.
constexpr float kStandSearchPeriod = 2.0f;
// The two guidance log lines come at most once in this many seconds.
constexpr float kLogPeriod = 2.0f;
// DONE, and BAD once the beacon is off, end in INACTIVE this many seconds after the transition.
constexpr float kResetDelay = 5.0f;

// TRACK holds while distance_ is at most kTrackMaxDist metres, nw_angle at most kTrackMaxAngle
// degrees either side and the aircraft heads within kTrackMaxHdgt degrees of the stand's heading
// (one taxiing across the stand's line is not yet, or no longer, coming in); outside that
// window the docking is ENGAGED again.
constexpr float kTrackMaxDist = 105.0f;
constexpr float kTrackMaxAngle = 15.0f;
constexpr float kTrackMaxHdgt = 45.0f;
// Beyond this distance_ (m) TRACK only identifies the aircraft: too far to show a deviation.
constexpr float kIdentifyOnlyDist = 85.0f;
// Within this distance_ (m) the last metres are shown, stepped at kFinalInterval.
constexpr float kFinalDist = 6.0f;

// In position: the nose wheel at most kStopWindow metres from the stop position, however far
// off the centre line (an aircraft cannot back onto the line). Farther past is an overshoot.
constexpr float kStopWindow = 0.5f;
// distance_, what the display counts down, is the nose wheel's distance less this (m).
constexpr float kDistanceLead = 0.5f;
// The distance shown is held in this range (m).
constexpr float kMinShownDistance = -0.5f;
constexpr float kMaxShownDistance = 12.0f;

// Once the display counts the distance down, nw_angle no longer ends TRACK (near the stop a
// small offset is a large angle from the DGS): the aircraft keeps its display to STOP or TOO FAR
// unless it turns away or backs off beyond kHoldDist.
constexpr float kHoldDist = kMaxShownDistance;

// The azimuth is taken at the nose wheel while it is within kRefSlideStart metres of the stop
// position, at the main wheels from kRefSlideStart + kRefSlideLength out, and slides between.
constexpr float kRefSlideStart = 6.0f;
constexpr float kRefSlideLength = 20.0f;
// A reference point nearer the centre line than this (m) shows no azimuth.
constexpr float kMinAzimuthLateral = 0.5f;
// The deviation angles are seen from the point this fraction of the DGS distance beyond the stop
// position, toward the DGS.
constexpr double kAngleOriginFraction = 0.5;

// The steering cue asks for d_hdgt = -kSteerGain x azimuth - local_hdgt, the azimuth first held
// within kSteerMaxAzimuth degrees; none while d_hdgt is within kSteerDeadBand degrees.
constexpr float kSteerGain = 3.5f;
constexpr float kSteerMaxAzimuth = 15.0f;
constexpr float kSteerDeadBand = 1.5f;

// The azimuth shown: kShownAzimuthMax from kAzimuthFullScale degrees on, in steps of
// kShownAzimuthStep.
constexpr float kAzimuthFullScale = 10.0f;
constexpr float kShownAzimuthMax = 4.0f;
constexpr float kShownAzimuthStep = 0.5f;

// A parking brake ratio above this makes GOOD PARKED.
constexpr float kParkbrakeSet = 0.5f;

// atan(lateral / (kAngleOriginFraction * dgs_dist + along)) in degrees, the ratio in double
// precision.
float AngleDeg(float lateral, float dgs_dist, float along) {
    double ratio = static_cast<double>(lateral) / (kAngleOriginFraction * dgs_dist + along);
    return std::atan(static_cast<float>(ratio)) / kD2R;
}

}  // namespace

bool WithinTrackAngle(float nw_x, float nw_dist, float dgs_dist, bool guided) {
    // At and past the stop, the nose wheel's angle as seen at the stop: an aircraft beside the
    // stop is outside the window, however far it has rolled on.
    const float nw_angle = AngleDeg(nw_x, dgs_dist, std::max(nw_dist, 0.0f));
    return std::abs(nw_angle) <= kTrackMaxAngle || (guided && nw_dist - kDistanceLead <= kHoldDist);
}

float QuantisedAzimuth(float azimuth_deg) {
    float a = std::clamp(azimuth_deg, -kAzimuthFullScale, kAzimuthFullScale);
    const float steps = a * kShownAzimuthMax / kAzimuthFullScale / kShownAzimuthStep;
    return std::trunc(steps) * kShownAzimuthStep;
}

float Airport::StateMachine() {
    if (error_disabled) return kStopCalling;
    if (state_ == INACTIVE) return kIdleInterval;

    if (now > nearest_stand_ts_ + kStandSearchPeriod ||
        (selected_stand_ >= 0 && selected_stand_ != active_stand_)) {
        FindNearestStand();
        nearest_stand_ts_ = now;
    }
    if (active_stand_ < 0) {
        state_ = ACTIVE;
        return kIdleInterval;
    }

    Stand& stand = stands_[active_stand_];
    const DgsLr prev_lr = lr_;
    const DgsTrack prev_track = track_;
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
    nose_dist_ = nw_dist;
    nose_lateral_ = nw_x;

    // Azimuth from the nose wheel near the stop, from the main wheels farther out.
    const float u = std::clamp((nw_dist - kRefSlideStart) / kRefSlideLength, 0.0f, 1.0f);
    const float ref_z = plane.nw_z * (1.0f - u) + plane.mw_z * u;
    const float ref_x = f.LateralAt(ref_z);
    const float ref_dist = f.DistAt(ref_z);

    float azimuth = 0.0f;
    if (std::abs(ref_x) > kMinAzimuthLateral && ref_dist > 0.0f)
        azimuth = AngleDeg(ref_x, stand.dgs_dist_, ref_dist);
    const bool in_position = std::abs(nw_dist) <= kStopWindow;

    status_ = DgsStatus::kNone;
    track_ = DgsTrack::kNone;
    lr_ = DgsLr::kNone;
    distance_ = nw_dist - kDistanceLead;
    const float sin_wave = XPLMGetDataf(sin_wave_dr);
    const bool blink = sin_wave_prev_ > 0.0f && sin_wave <= 0.0f;
    sin_wave_prev_ = sin_wave;

    state_t new_state = state_;
    switch (state_) {
        case ENGAGED:
            if (!beacon)
                new_state = DONE;
            else if (distance_ <= kTrackMaxDist &&
                     WithinTrackAngle(nw_x, nw_dist, stand.dgs_dist_, false) &&
                     std::abs(local_hdgt) <= kTrackMaxHdgt)
                new_state = TRACK;
            break;

        case TRACK:
            if (!beacon)
                new_state = DONE;
            else if (in_position)
                new_state = GOOD;
            else if (nw_dist < -kStopWindow)
                new_state = BAD;
            else if (distance_ > kTrackMaxDist || std::abs(local_hdgt) > kTrackMaxHdgt ||
                     !WithinTrackAngle(nw_x, nw_dist, stand.dgs_dist_, true))
                new_state = ENGAGED;
            else
                status_ = DgsStatus::kGuiding;
            break;

        case GOOD: {
            status_ = DgsStatus::kStop;
            lr_ = DgsLr::kStop;
            const float parkbrake = XPLMGetDataf(parkbrake_dr);
            if (!in_position)
                new_state = TRACK;
            else if (parkbrake > kParkbrakeSet || !beacon)
                new_state = PARKED;
            break;
        }

        case BAD:
            if (!beacon && now > state_ts_ + kResetDelay) {
                ResetState(INACTIVE);
                return kStepInterval;
            }
            if (nw_dist >= -kStopWindow) {
                new_state = TRACK;
            } else {
                status_ = DgsStatus::kOvershoot;
                lr_ = DgsLr::kStop;
            }
            break;

        case PARKED:
            status_ = DgsStatus::kParked;
            lr_ = DgsLr::kNone;
            if (!beacon) {
                if (operation_mode == kAutomaticMode && !plane.dont_connect_jetway &&
                    toggle_jetway_cmdr)
                    XPLMCommandOnce(toggle_jetway_cmdr);
                new_state = DONE;
            }
            break;

        case DONE:
            if (now > state_ts_ + kResetDelay) {
                ResetState(INACTIVE);
                return kStepInterval;
            }
            break;

        default: return kStepInterval;
    }

    if (new_state != state_) {
        LogMsg("state transition %s -> %s, beacon: %d", state_str[state_], state_str[new_state],
               beacon);
        state_ = new_state;
        state_ts_ = now;
        return kNextFrame;
    }

    float interval = kStepInterval;
    if (state_ == TRACK) {
        if (distance_ > kIdentifyOnlyDist) {
            track_ = DgsTrack::kIdentified;
        } else {
            azimuth = std::clamp(azimuth, -kSteerMaxAzimuth, kSteerMaxAzimuth);
            const float d_hdgt = -kSteerGain * azimuth - local_hdgt;
            if (now > status_ts_ + kLogPeriod)
                LogMsg(
                    "azimuth: %0.1f, mw: (%0.1f, %0.1f), nw: (%0.1f, %0.1f), ref: (%0.1f, %0.1f), "
                    "x: %0.1f, local_hdgt: %0.1f, d_hdgt: %0.1f",
                    azimuth, mw_x, mw_dist, nw_x, nw_dist, ref_x, ref_dist, x, local_hdgt, d_hdgt);
            if (d_hdgt < -kSteerDeadBand)
                lr_ = DgsLr::kLeft;
            else if (d_hdgt > kSteerDeadBand)
                lr_ = DgsLr::kRight;
            else
                lr_ = DgsLr::kNone;

            azimuth = QuantisedAzimuth(azimuth);

            if (distance_ <= kFinalDist) {
                track_ = DgsTrack::kFinal;
                interval = kFinalInterval;
            } else {
                track_ = DgsTrack::kTracking;
            }
            // Cues change only at a blink; a marshaller starts its last-metres signal at one.
            if (!blink) {
                lr_ = prev_lr;
                if (stand.dgs_type_ == kMarshaller && track_ == DgsTrack::kFinal &&
                    prev_track == DgsTrack::kTracking) {
                    track_ = DgsTrack::kTracking;
                    distance_ = prev_distance;
                }
            }
        }
    }

    if (track_ <= DgsTrack::kIdentified) {
        azimuth = 0.0f;
        distance_ = 0.0f;
    } else {
        distance_ = std::clamp(distance_, kMinShownDistance, kMaxShownDistance);
    }
    if (now > status_ts_ + kLogPeriod) {
        LogMsg(
            "stand: %s, state: %s, status: %d, track: %d, lr: %d, distance: %0.2f, azimuth: %0.1f",
            stand.name().c_str(), state_str[state_], static_cast<int>(status_),
            static_cast<int>(track_), static_cast<int>(lr_), distance_, azimuth);
        status_ts_ = now;
    }

    const bool was_slow = closing_.slow();
    // Measured at the main wheels, shifted forward by the wheelbase: the nose wheel's distance
    // once lined up, but it changes only as fast as the aircraft rolls, not as fast as the nose
    // swings round in a turn onto the line.
    const float closing_dist = mw_dist - (plane.nw_z - plane.mw_z);
    const bool slow = closing_.Step(now, closing_dist, state_ == TRACK);
    if (slow != was_slow)
        LogMsg("SLOW %s, closing at %0.1f m/s, %0.1f m from the stop", slow ? "shown" : "gone",
               closing_.speed(), nw_dist);

    if (stand.dgs_type_ == kVDGS) {
        if (state_ == ENGAGED && active_stand_ == selected_stand_)
            // A stand the user picked greets at once.
            stand.SetState(DgsStatus::kGuiding, DgsTrack::kIdentified, DgsLr::kNone, 0.0f, 0.0f,
                           true, false);
        else
            stand.SetState(status_, track_, lr_, azimuth, distance_, state_ == TRACK, slow);
    } else {
        if (!marshaller) marshaller = std::make_unique<Marshaller>();
        marshaller->SetPos(stand.drawinfo_, status_, track_, lr_, distance_, slow);
    }
    return interval;
}
