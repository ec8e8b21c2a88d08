// The local frame, terrain probes over a flat field with water areas, objects and their
// instances.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "XPLMGraphics.h"
#include "utf8_path.h"
#include "world.h"

namespace {

using sim::internal::LogAndContinue;
using sim::internal::TheWorld;

// Metres per degree of latitude (60 nautical miles of 1852 m).
constexpr double kMetresPerDegree = 111120.0;

}  // namespace

namespace sim {

void SetReferencePoint(double lat, double lon) {
    internal::TheWorld().reference_lat = lat;
    internal::TheWorld().reference_lon = lon;
}

void SetFieldElevation(float y) { internal::TheWorld().field_elevation = y; }

void AddWater(float x_min, float z_min, float x_max, float z_max) {
    // Corners given the other way round still make the same rectangle.
    internal::TheWorld().water.push_back({std::min(x_min, x_max), std::min(z_min, z_max),
                                          std::max(x_min, x_max), std::max(z_min, z_max)});
}

std::vector<const Instance*> Instances() {
    std::vector<const Instance*> live;
    for (const auto& [number, instance] : internal::TheWorld().instances) live.push_back(&instance);
    return live;
}

const Instance* FindInstance(XPLMInstanceRef ref) {
    return internal::TheWorld().instances.Resolve(ref);
}

int LoadedObjectCount() { return internal::TheWorld().objects.size(); }

int ProbeCount() { return internal::TheWorld().probes.size(); }

}  // namespace sim

// An equirectangular projection around the reference point: the same answer for every
// caller, and exact enough over the few kilometres of an airport.
void XPLMWorldToLocal(double inLatitude, double inLongitude, double inAltitude, double* outX,
                      double* outY, double* outZ) {
    LogAndContinue("XPLMWorldToLocal", [&] {
        const auto& world = TheWorld();
        double east = kMetresPerDegree * std::cos(world.reference_lat * std::numbers::pi / 180.0);
        if (outX) *outX = (inLongitude - world.reference_lon) * east;
        if (outY) *outY = inAltitude;
        if (outZ) *outZ = -(inLatitude - world.reference_lat) * kMetresPerDegree;
    });
}

XPLMProbeRef XPLMCreateProbe(XPLMProbeType inProbeType) {
    return LogAndContinue("XPLMCreateProbe", [&]() -> XPLMProbeRef {
        return inProbeType == xplm_ProbeY ? TheWorld().probes.Add({}) : nullptr;
    });
}

void XPLMDestroyProbe(XPLMProbeRef inProbe) {
    LogAndContinue("XPLMDestroyProbe", [&] { TheWorld().probes.Remove(inProbe); });
}

XPLMProbeResult XPLMProbeTerrainXYZ(XPLMProbeRef inProbe, float inX, float /*inY*/, float inZ,
                                    XPLMProbeInfo_t* outInfo) {
    auto probe = [&]() -> XPLMProbeResult {
        auto& world = TheWorld();
        if (!world.probes.Resolve(inProbe) || !outInfo ||
            outInfo->structSize != static_cast<int>(sizeof(XPLMProbeInfo_t)))
            return xplm_ProbeError;
        if (world.probes_miss) return xplm_ProbeMissed;
        outInfo->locationX = inX;
        outInfo->locationY = world.field_elevation;
        outInfo->locationZ = inZ;
        outInfo->normalX = 0.0f;
        outInfo->normalY = 1.0f;
        outInfo->normalZ = 0.0f;
        outInfo->velocityX = outInfo->velocityY = outInfo->velocityZ = 0.0f;
        outInfo->is_wet = std::any_of(world.water.begin(), world.water.end(), [&](const auto& w) {
            return w.x_min <= inX && inX <= w.x_max && w.z_min <= inZ && inZ <= w.z_max;
        });
        return xplm_ProbeHitTerrain;
    };
    // 0 would read as a hit, so a failure here reports an error.
    return LogAndContinue("XPLMProbeTerrainXYZ", probe, XPLMProbeResult(xplm_ProbeError));
}

namespace sim {
void FailProbes(bool miss) { internal::TheWorld().probes_miss = miss; }
}  // namespace sim

XPLMObjectRef XPLMLoadObject(const char* inPath) {
    return LogAndContinue("XPLMLoadObject", [&]() -> XPLMObjectRef {
        if (!inPath || !*inPath) return nullptr;
        // A relative path starts at the simulator root, as the simulator's working folder.
        std::filesystem::path file = Utf8Path(inPath);
        if (file.is_relative()) file = Utf8Path(sim::SystemRoot()) / file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return nullptr;
        return TheWorld().objects.Add({inPath});
    });
}

void XPLMUnloadObject(XPLMObjectRef inObject) {
    LogAndContinue("XPLMUnloadObject", [&] { TheWorld().objects.Remove(inObject); });
}

XPLMInstanceRef XPLMCreateInstance(XPLMObjectRef obj, const char** datarefs) {
    return LogAndContinue("XPLMCreateInstance", [&]() -> XPLMInstanceRef {
        auto& world = TheWorld();
        const auto* object = world.objects.Resolve(obj);
        if (!object) return nullptr;
        sim::Instance instance;
        instance.object_path = object->path;
        for (const char** name = datarefs; name && *name; ++name)
            instance.datarefs.emplace_back(*name);
        instance.values.assign(instance.datarefs.size(), 0.0f);
        return world.instances.Add(std::move(instance));
    });
}

void XPLMDestroyInstance(XPLMInstanceRef instance) {
    LogAndContinue("XPLMDestroyInstance", [&] { TheWorld().instances.Remove(instance); });
}

void XPLMInstanceSetPosition(XPLMInstanceRef instance, const XPLMDrawInfo_t* new_position,
                             const float* data) {
    LogAndContinue("XPLMInstanceSetPosition", [&] {
        sim::Instance* target = TheWorld().instances.Resolve(instance);
        if (!target) return;
        // The dataref list fixes how many values the caller passes: read exactly that many.
        if (new_position) target->position = *new_position;
        if (data) std::copy_n(data, target->values.size(), target->values.begin());
        ++target->updates;
    });
}
