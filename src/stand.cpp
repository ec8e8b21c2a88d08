// Stands with their DGS objects, and the shared marshaller.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "XPLMGraphics.h"
#include "airport.h"
#include "geometry.h"
#include "log_msg.h"
#include "plane.h"
#include "ulvaron.h"

std::unique_ptr<Marshaller> marshaller;
float marshaller_pe_dist = kDefaultMarshallerPeDist;
bool marshaller_pe_dist_updated = false;

namespace {

// Where the values of the DGS value vector stand (the order of dgs_dlist_dr).
constexpr std::size_t kIcaoValue = 5;  // the first of the four type characters
constexpr std::size_t kIcaoLength = 4;
constexpr std::size_t kBrightnessValue = 9;
constexpr std::size_t kSlowValue = 10;

// The marshaller stands at most this many times the pilot's eye height away, so that the pilot
// can see it over the nose.
constexpr float kPeDistPerEyeHeight = 4.3f;

// A closer step moves the DGS this fraction of its distance, held within the two limits (m).
constexpr float kCloserFraction = 0.1f;
constexpr float kMinCloserStep = 1.0f;
constexpr float kMaxCloserStep = 3.0f;

// The VDGS display's brightness: kMinBrightness at night, full in daylight, along this power of
// the daylight share.
constexpr float kMinBrightness = 0.025f;
constexpr float kBrightnessExponent = 1.5f;

// The value of a display code in the value vector.
template <typename Code>
float Value(Code code) {
    return static_cast<float>(static_cast<int>(code));
}

XPLMProbeInfo_t EmptyProbeInfo() {
    XPLMProbeInfo_t info{};
    info.structSize = sizeof(XPLMProbeInfo_t);
    return info;
}

// The marshaller's eye distance, kMinDgsDist to kMaxDgsDist. Worked out once per reset.
void UpdateMarshallerPeDist(XPLMProbeInfo_t& probe_info) {
    if (marshaller_pe_dist_updated || !plane.pe_y_0_valid) return;
    float x = XPLMGetDataf(plane_x_dr);
    float y = XPLMGetDataf(plane_y_dr);
    float z = XPLMGetDataf(plane_z_dr);
    XPLMProbeTerrainXYZ(probe_ref, x, y, z, &probe_info);
    float pe_agl = plane.pe_y_0 + (y - probe_info.locationY);
    float dist = kPeDistPerEyeHeight * pe_agl;
    dist = std::isnan(dist) ? kMinDgsDist : std::clamp(dist, kMinDgsDist, kMaxDgsDist);
    marshaller_pe_dist = dist;
    marshaller_pe_dist_updated = true;
    LogMsg("setting Marshaller PE distance, pe_agl: %0.2f, dist: %0.1f", pe_agl, dist);
}

}  // namespace

Marshaller::Marshaller() : inst_(XPLMCreateInstance(dgs_obj[0], dgs_dlist_dr)) {}

Marshaller::~Marshaller() {
    if (inst_) XPLMDestroyInstance(inst_);
}

void Marshaller::SetPos(const XPLMDrawInfo_t& position, DgsStatus status, DgsTrack track, DgsLr lr,
                        float distance, bool slow) {
    float values[kDgsValueCount] = {Value(status), Value(lr), Value(track), 0.0f, distance};
    values[kSlowValue] = slow ? 1.0f : 0.0f;
    XPLMInstanceSetPosition(inst_, &position, values);
}

Stand::Stand(const AptStand& as, float elevation, int dgs_type, float dgs_dist) : as_(&as) {
    double x, y, z;
    XPLMWorldToLocal(as.lat, as.lon, elevation, &x, &y, &z);
    XPLMProbeInfo_t info = EmptyProbeInfo();
    XPLMProbeTerrainXYZ(probe_ref, static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(z), &info);
    is_wet_ = info.is_wet != 0;
    x_ = info.locationX;
    y_ = info.locationY;
    z_ = info.locationZ;
    sin_hdgt_ = std::sin(as.hdgt * kD2R);
    cos_hdgt_ = std::cos(as.hdgt * kD2R);

    dgs_dist_ = dgs_dist;
    // The configured distance stays on record for a marshaller stand, whatever the cap.
    marshaller_max_dist_ = dgs_dist;
    drawinfo_.structSize = sizeof(XPLMDrawInfo_t);
    drawinfo_.heading = as.hdgt;
    SetDgsType(dgs_type);
    LogMsg("Stand '%s', is_wet: %d, type: %d, dgs_dist: %0.1f constructed", name().c_str(), is_wet_,
           dgs_type_, dgs_dist_);
}

Stand::Stand(Stand&& other) noexcept
    : as_(other.as_),
      x_(other.x_),
      y_(other.y_),
      z_(other.z_),
      sin_hdgt_(other.sin_hdgt_),
      cos_hdgt_(other.cos_hdgt_),
      dgs_type_(other.dgs_type_),
      is_wet_(other.is_wet_),
      drawinfo_(other.drawinfo_),
      vdgs_inst_(std::exchange(other.vdgs_inst_, nullptr)),
      dgs_dist_(other.dgs_dist_),
      marshaller_max_dist_(other.marshaller_max_dist_) {}

Stand::~Stand() {
    if (vdgs_inst_) XPLMDestroyInstance(vdgs_inst_);
}

StandFrame Stand::Frame(float plane_x, float plane_z, float plane_hdgt) const {
    const float dx = plane_x - x_;
    const float dz = plane_z - z_;
    const float local_hdgt = RA(plane_hdgt - as_->hdgt);
    return {cos_hdgt_ * dx + sin_hdgt_ * dz, cos_hdgt_ * dz - sin_hdgt_ * dx, local_hdgt,
            std::sin(local_hdgt * kD2R), std::cos(local_hdgt * kD2R)};
}

void Stand::SetDgsType(int new_type) {
    LogMsg("Stand::SetDgsType: Stand '%s', type: %d, new_type: %d", name().c_str(), dgs_type_,
           new_type);
    int target = new_type;
    if (new_type == kAutomatic) target = as_->has_jw ? kVDGS : kMarshaller;
    if (target == dgs_type_) return;
    dgs_type_ = target;

    if (target == kMarshaller) {
        if (vdgs_inst_) XPLMDestroyInstance(vdgs_inst_);
        vdgs_inst_ = nullptr;
        SetDgsDist();
        return;
    }
    marshaller.reset();  // a stand turning VDGS takes the marshaller away, wherever it stands
    SetDgsDist();
    vdgs_inst_ = XPLMCreateInstance(dgs_obj[1], dgs_dlist_dr);
    Deactivate();
}

void Stand::CycleDgsType() { SetDgsType(dgs_type_ == kMarshaller ? kVDGS : kMarshaller); }

void Stand::SetDgsDist() {
    XPLMProbeInfo_t info = EmptyProbeInfo();
    if (dgs_type_ == kMarshaller) {
        UpdateMarshallerPeDist(info);
        dgs_dist_ = std::min(dgs_dist_, marshaller_pe_dist);
    }
    float d = dgs_dist_;
    XPLMProbeTerrainXYZ(probe_ref, x_ + d * sin_hdgt_, y_, z_ - d * cos_hdgt_, &info);
    drawinfo_.x = info.locationX;
    drawinfo_.y = info.locationY;
    drawinfo_.z = info.locationZ;
}

void Stand::DgsMoveCloser() {
    float step = std::clamp(kCloserFraction * dgs_dist_, kMinCloserStep, kMaxCloserStep);
    float n = dgs_dist_ - step;
    if (n < kMinDgsDist) n = kMaxDgsDist;
    dgs_dist_ = marshaller_max_dist_ = n;
    SetDgsDist();
    LogMsg("stand' '%s', new dgs_dist: %0.1f", name().c_str(), dgs_dist_);
}

void Stand::Deactivate() {
    if (!vdgs_inst_) return;
    LogMsg("Deactivate stand: '%s'", name().c_str());
    const float dark[kDgsValueCount] = {};
    XPLMInstanceSetPosition(vdgs_inst_, &drawinfo_, dark);
}

void Stand::SetState(DgsStatus status, DgsTrack track, DgsLr lr, float azimuth, float distance,
                     bool show_icao, bool slow) {
    assert(dgs_type_ == kVDGS);
    float values[kDgsValueCount] = {Value(status), Value(lr), Value(track), azimuth, distance};
    values[kSlowValue] = slow ? 1.0f : 0.0f;
    if (show_icao)
        for (std::size_t i = 0; i < kIcaoLength && i < plane.icao.size(); ++i)
            values[kIcaoValue + i] = static_cast<signed char>(plane.icao[i]);
    float lights = XPLMGetDataf(percent_lights_dr);
    values[kBrightnessValue] =
        kMinBrightness + (1.0f - kMinBrightness) * std::pow(1.0f - lights, kBrightnessExponent);
    XPLMInstanceSetPosition(vdgs_inst_, &drawinfo_, values);
}
