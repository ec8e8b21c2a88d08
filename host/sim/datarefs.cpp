// Datarefs: the simulator's typed store and the accessors that plugins register.
#include <algorithm>
#include <cstring>
#include <limits>

#include "world.h"

namespace {

using sim::internal::Accessors;
using sim::internal::Dataref;
using sim::internal::LogAndContinue;
using sim::internal::TheWorld;

// Turns the opaque handle back into its store entry. The callers below take a null result as a
// handle with nothing behind it: readers then answer 0 and writers do nothing.
Dataref* Resolve(XPLMDataRef ref) { return TheWorld().datarefs.Resolve(ref); }

// The accessors of a registered dataref that offers `type` and has the callback `member`.
template <class Callback>
const Accessors* Offering(const Dataref* dataref, XPLMDataTypeID type,
                          Callback Accessors::*member) {
    // get_if gives null when the entry holds a plain value of the simulator's own, so such a
    // dataref never reaches a plugin callback. A null dataref is accepted too, which lets
    // XPLMSetDatab pass the result of Resolve straight in.
    const auto* accessors = dataref ? std::get_if<Accessors>(&dataref->value) : nullptr;
    // `types` is a bit mask, since one dataref may offer several types. The bit and the callback
    // must both be there: a dataref registered as int and float but with a null float reader still
    // reads as an int, and as a float it gives 0.
    if (!accessors || !(accessors->types & type) || !(accessors->*member)) return nullptr;
    return accessors;
}

// An array read as the simulator does it: with no buffer the total size, else at most `max`
// values from `offset` on, returning how many were delivered.
template <class T>
int CopyOut(const T* data, std::size_t size, T* out, int offset, int max) {
    // A size query ignores offset and max. The cap keeps the cast from turning a huge size into a
    // negative int.
    if (!out) return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
    // The sign of the offset is tested before the cast, because a negative one would become a huge
    // unsigned number. Rejecting offsets at or past the end also keeps `size - offset` below from
    // wrapping round.
    if (offset < 0 || max <= 0 || static_cast<std::size_t>(offset) >= size) return 0;
    // With 10 values, offset 8 and max 5, this is min(5, 2) = 2, so only the last two are copied
    // and 2 is returned.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(max), size - offset);
    std::copy_n(data + offset, n, out);
    return static_cast<int>(n);
}

}  // namespace

namespace sim::internal {

// The C++ type assigned here decides which XPLM call can read the entry: the getters do not
// convert, so an int dataref read with XPLMGetDataf gives 0. A new name must therefore go into the
// list of its proper type.
void AddSimulatorDatarefs(World& world) {
    static constexpr const char* kInts[] = {
        "sim/version/xplane_internal_version",
        "sim/cockpit2/switches/beacon_on",
        "sim/aircraft2/metadata/is_helicopter",
        "sim/graphics/VR/enabled",
    };
    static constexpr const char* kFloats[] = {
        "sim/flightmodel/position/local_x",     "sim/flightmodel/position/local_y",
        "sim/flightmodel/position/local_z",     "sim/flightmodel/forces/fnrml_gear",
        "sim/flightmodel/position/latitude",    "sim/flightmodel/position/longitude",
        "sim/flightmodel/position/elevation",   "sim/flightmodel2/position/true_psi",
        "sim/flightmodel/controls/parkbrake",   "sim/aircraft/weight/acf_cgY_original",
        "sim/aircraft/weight/acf_cgZ_original", "sim/flightmodel2/position/y_agl",
        "sim/time/total_running_time_sec",      "sim/graphics/scenery/percent_lights_on",
        "sim/graphics/animation/sin_wave_2",
    };
    for (const char* name : kInts) world.datarefs.Obtain(name).value = 0;
    for (const char* name : kFloats) world.datarefs.Obtain(name).value = 0.0f;
    // Has to follow the loop over kInts, which sets this same entry to 0.
    world.datarefs.Obtain("sim/version/xplane_internal_version").value = 120000;  // X-Plane 12.0
    // The lengths given to this and the next two entries are what a size query with a null buffer
    // reports until a test sets other contents.
    world.datarefs.Obtain("sim/flightmodel/engine/ENGN_running").value = std::vector<int>(8);
    world.datarefs.Obtain("sim/aircraft/parts/acf_gear_znodef").value = std::vector<float>(10);
    // All 40 bytes are NUL, so GetString returns an empty string although the dataref's size is
    // 40.
    world.datarefs.Obtain("sim/aircraft/view/acf_ICAO").value = std::string(40, '\0');
}

}  // namespace sim::internal

namespace sim {

// Unlike XPLMSetDatai, this and the setters below replace the stored value outright, whatever its
// type was. Used on a name that a plugin registered, it drops the accessors instead of calling the
// write callback.
void SetInt(const std::string& name, int value) {
    internal::TheWorld().datarefs.Obtain(name).value = value;
}

void SetFloat(const std::string& name, float value) {
    internal::TheWorld().datarefs.Obtain(name).value = value;
}

// The array takes the length of `values`, so setting 2 elements on an 8-element dataref makes
// later size queries report 2.
void SetIntArray(const std::string& name, const std::vector<int>& values) {
    internal::TheWorld().datarefs.Obtain(name).value = values;
}

void SetFloatArray(const std::string& name, const std::vector<float>& values) {
    internal::TheWorld().datarefs.Obtain(name).value = values;
}

// No terminator or padding is added: the dataref is then exactly as long as `bytes`.
void SetBytes(const std::string& name, const std::string& bytes) {
    internal::TheWorld().datarefs.Obtain(name).value = bytes;
}

void RemoveDataref(const std::string& name) { internal::TheWorld().datarefs.Remove(name); }

int GetInt(const std::string& name) {
    // A named local, so that it lasts through both the look-up and the read. Going through the
    // XPLM calls means a plugin's registered reader is run as it would be for any other plugin.
    internal::FaultsSuspended own_read;
    return XPLMGetDatai(XPLMFindDataRef(name.c_str()));
}

float GetFloat(const std::string& name) {
    internal::FaultsSuspended own_read;
    return XPLMGetDataf(XPLMFindDataRef(name.c_str()));
}

std::string GetString(const std::string& name) {
    internal::FaultsSuspended own_read;
    XPLMDataRef ref = XPLMFindDataRef(name.c_str());
    // The first call, with a null buffer, only asks for the size. A registered reader may return a
    // negative number, which max turns into 0 before the cast to an unsigned size.
    std::string bytes(static_cast<std::size_t>(std::max(0, XPLMGetDatab(ref, nullptr, 0, 0))),
                      '\0');
    // Trims to what was really delivered, as a registered reader may hand over fewer bytes than it
    // announced.
    bytes.resize(static_cast<std::size_t>(
        std::max(0, XPLMGetDatab(ref, bytes.data(), 0, static_cast<int>(bytes.size())))));
    // Cuts at the first NUL: "A320" followed by 36 NULs comes back as the 4 letters. Without a
    // NUL, find returns npos and the whole string is kept.
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace sim

XPLMDataRef XPLMFindDataRef(const char* inDataRefName) {
    return LogAndContinue("XPLMFindDataRef", [&]() -> XPLMDataRef {
        // The handle is the address of the store entry, the same one that XPLMRegisterDataAccessor
        // returns for that name.
        return inDataRefName ? TheWorld().datarefs.Find(inDataRefName) : nullptr;
    });
}

int XPLMGetDatai(XPLMDataRef inDataRef) {
    return LogAndContinue("XPLMGetDatai", [&]() -> int {
        const Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return 0;
        // The simulator's own value is tried first; only an entry that holds no int goes on to the
        // accessors.
        if (const int* value = std::get_if<int>(&dataref->value)) return *value;
        const Accessors* a = Offering(dataref, xplmType_Int, &Accessors::read_int);
        return a ? a->read_int(a->read_refcon) : 0;
    });
}

float XPLMGetDataf(XPLMDataRef inDataRef) {
    return LogAndContinue("XPLMGetDataf", [&]() -> float {
        const Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return 0.0f;
        if (const float* value = std::get_if<float>(&dataref->value)) return *value;
        const Accessors* a = Offering(dataref, xplmType_Float, &Accessors::read_float);
        return a ? a->read_float(a->read_refcon) : 0.0f;
    });
}

void XPLMSetDatai(XPLMDataRef inDataRef, int inValue) {
    LogAndContinue("XPLMSetDatai", [&] {
        Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return;
        // Assigns inside the stored int, so the entry keeps its type. A write to a dataref of
        // another type, or to one registered as read-only, is silently dropped.
        if (int* value = std::get_if<int>(&dataref->value)) {
            *value = inValue;
        } else if (const Accessors* a = Offering(dataref, xplmType_Int, &Accessors::write_int);
                   a && a->writable) {
            // Writers get their own refcon, which may differ from the one given to readers.
            a->write_int(a->write_refcon, inValue);
        }
    });
}

void XPLMSetDataf(XPLMDataRef inDataRef, float inValue) {
    LogAndContinue("XPLMSetDataf", [&] {
        Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return;
        if (float* value = std::get_if<float>(&dataref->value)) {
            *value = inValue;
        } else if (const Accessors* a = Offering(dataref, xplmType_Float, &Accessors::write_float);
                   a && a->writable) {
            a->write_float(a->write_refcon, inValue);
        }
    });
}

int XPLMGetDatavi(XPLMDataRef inDataRef, int* outValues, int inOffset, int inMax) {
    return LogAndContinue("XPLMGetDatavi", [&]() -> int {
        const Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return 0;
        if (const auto* values = std::get_if<std::vector<int>>(&dataref->value))
            return CopyOut(values->data(), values->size(), outValues, inOffset, inMax);
        const Accessors* a = Offering(dataref, xplmType_IntArray, &Accessors::read_int_array);
        // Offset and max go to the plugin's reader unchecked, null buffer included; the bounds in
        // CopyOut cover only arrays stored here.
        return a ? a->read_int_array(a->read_refcon, outValues, inOffset, inMax) : 0;
    });
}

int XPLMGetDatavf(XPLMDataRef inDataRef, float* outValues, int inOffset, int inMax) {
    return LogAndContinue("XPLMGetDatavf", [&]() -> int {
        const Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return 0;
        if (const auto* values = std::get_if<std::vector<float>>(&dataref->value))
            return CopyOut(values->data(), values->size(), outValues, inOffset, inMax);
        const Accessors* a = Offering(dataref, xplmType_FloatArray, &Accessors::read_float_array);
        return a ? a->read_float_array(a->read_refcon, outValues, inOffset, inMax) : 0;
    });
}

int XPLMGetDatab(XPLMDataRef inDataRef, void* outValue, int inOffset, int inMaxBytes) {
    return LogAndContinue("XPLMGetDatab", [&]() -> int {
        const Dataref* dataref = Resolve(inDataRef);
        if (!dataref) return 0;
        if (const auto* bytes = std::get_if<std::string>(&dataref->value))
            return CopyOut(bytes->data(), bytes->size(), static_cast<char*>(outValue), inOffset,
                           inMaxBytes);
        const Accessors* a = Offering(dataref, xplmType_Data, &Accessors::read_bytes);
        return a ? a->read_bytes(a->read_refcon, outValue, inOffset, inMaxBytes) : 0;
    });
}

// Only registered byte datarefs take writes: no plugin writes the simulator's own.
void XPLMSetDatab(XPLMDataRef inDataRef, void* inValue, int inOffset, int inLength) {
    LogAndContinue("XPLMSetDatab", [&] {
        const Accessors* a = Offering(Resolve(inDataRef), xplmType_Data, &Accessors::write_bytes);
        if (a && a->writable) a->write_bytes(a->write_refcon, inValue, inOffset, inLength);
    });
}

XPLMDataRef XPLMRegisterDataAccessor(
    const char* inDataName, XPLMDataTypeID inDataType, int inIsWritable, XPLMGetDatai_f inReadInt,
    XPLMSetDatai_f inWriteInt, XPLMGetDataf_f inReadFloat, XPLMSetDataf_f inWriteFloat,
    XPLMGetDatad_f /*inReadDouble*/, XPLMSetDatad_f /*inWriteDouble*/,
    XPLMGetDatavi_f inReadIntArray, XPLMSetDatavi_f /*inWriteIntArray*/,
    XPLMGetDatavf_f inReadFloatArray, XPLMSetDatavf_f /*inWriteFloatArray*/,
    XPLMGetDatab_f inReadData, XPLMSetDatab_f inWriteData, void* inReadRefcon,
    void* inWriteRefcon) {
    // Doubles and array writes have no reader or writer in this API, so their callbacks are
    // not kept.
    return LogAndContinue("XPLMRegisterDataAccessor", [&]() -> XPLMDataRef {
        if (!inDataName || !*inDataName) return nullptr;
        Accessors accessors;
        // Kept as given and tested only on access. A dataref registered solely as double is
        // accepted, but every getter here answers 0 for it.
        accessors.types = inDataType;
        accessors.writable = inIsWritable != 0;
        accessors.read_int = inReadInt;
        accessors.write_int = inWriteInt;
        accessors.read_float = inReadFloat;
        accessors.write_float = inWriteFloat;
        accessors.read_int_array = inReadIntArray;
        accessors.read_float_array = inReadFloatArray;
        accessors.read_bytes = inReadData;
        accessors.write_bytes = inWriteData;
        accessors.read_refcon = inReadRefcon;
        accessors.write_refcon = inWriteRefcon;
        // A name that exists already takes the new accessors under its old handle, so a
        // plugin started a second time in one world finds its datarefs working.
        Dataref& dataref = TheWorld().datarefs.Obtain(inDataName);
        // Replaces whatever the entry held, a plain simulator value included, so from here on
        // reads of this name go to the callbacks.
        dataref.value = accessors;
        return &dataref;
    });
}

// The name and its handle stay, as handles other plugins hold stay valid; with no accessors
// left it reads as 0 until a plugin registers it again.
void XPLMUnregisterDataAccessor(XPLMDataRef inDataRef) {
    LogAndContinue("XPLMUnregisterDataAccessor", [&] {
        // The check leaves the simulator's own datarefs untouched if one of their handles is
        // passed in.
        Dataref* dataref = Resolve(inDataRef);
        if (dataref && std::holds_alternative<Accessors>(dataref->value))
            dataref->value = Accessors{};
    });
}
