/*
 * Publishes the plugin's settings and docking state as datarefs, driven by one table whose index
 * serves as each dataref's reference value. Registration hands that index to the shared callbacks,
 * which switch on it to pick the value. Reads compute their answer from the global arpt at each
 * call and fall back to a neutral value while no airport is loaded. Writes are checked first and
 * then change operation_mode or go on to PickStand.
 */
#include "api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "XPLMDataAccess.h"
#include "XPLMPlugin.h"
#include "airport.h"
#include "guard.h"
#include "log_msg.h"
#include "ulvaron.h"
#include "ulvaron_ui.h"

namespace {

// The published datarefs, in the order of this table; a dataref's reference value is its
// position here.
enum : std::intptr_t {
    // These must stay in the same order as the rows of kPublished, because registration passes the
    // row index and the callbacks compare it with these names. A new dataref goes at the same
    // position in both.
    kOperationMode,
    kOnGround,
    kSelectedStand,
    kStatusAirport,
    kStatusStand,
    kStatusState,
    kStatusDistance,
    kStatusLateral,
    kStatusDgsType,
};

struct Published {
    const char* name;
    XPLMDataTypeID type;
    bool writable;
};

// A writable row also needs a branch in api_setint or api_setbytes, which return without effect
// for any other index.
const Published kPublished[] = {
    {"Ulvaron/operation_mode", xplmType_Int, true},
    {"Ulvaron/on_ground", xplmType_Int, false},
    {"Ulvaron/selected_stand", xplmType_Data, true},
    {"Ulvaron/status/airport", xplmType_Data, false},
    {"Ulvaron/status/stand", xplmType_Data, false},
    {"Ulvaron/status/state", xplmType_Int, false},
    {"Ulvaron/status/distance", xplmType_Float, false},
    {"Ulvaron/status/lateral", xplmType_Float, false},
    {"Ulvaron/status/dgs_type", xplmType_Int, false},
};

XPLMDataRef published_drs[std::size(kPublished)];  // as registered, for the unregistration

// The message by which DataRefEditor and DataRefTool take a plugin's dataref into their lists,
// its name as the parameter.
constexpr int kMsgAddDataref = 0x01000000;
constexpr const char* kDatarefTools[] = {"xplanesdk.examples.DataRefEditor",
                                         "com.leecbaker.datareftool"};

// The index itself travels in the pointer, which is never dereferenced. Index 0 becomes a null
// pointer, so a null refcon is valid and means kOperationMode.
void* Ref(std::intptr_t which) { return reinterpret_cast<void*>(which); }
std::intptr_t Which(void* refcon) { return reinterpret_cast<std::intptr_t>(refcon); }

// TextOf returns references, so its answer for "none" must be an object that outlives the call.
const std::string kNone;

// The pointer leads into arpt's own stands, so use it at once and do not keep it beyond the
// airport's life.
const Stand* ServedStand() {
    return arpt && arpt->active_stand() >= 0 ? &arpt->stand(arpt->active_stand()) : nullptr;
}

// The text of a byte dataref.
const std::string& TextOf(std::intptr_t which) {
    switch (which) {
        case kSelectedStand:
            return arpt && arpt->selected_stand() >= 0 ? arpt->stand(arpt->selected_stand()).name()
                                                       : kNone;
        case kStatusAirport: return arpt ? arpt->name() : kNone;
        case kStatusStand: {
            const Stand* stand = ServedStand();
            return stand ? stand->name() : kNone;
        }
        default: return kNone;
    }
}

// The first of the airport's stands named `name`, or -1.
int StandNamed(const std::string& name) {
    // Needs a loaded airport: arpt is dereferenced unchecked, and api_setbytes tests it before
    // calling.
    for (int i = 0; i < arpt->nstands(); ++i)
        if (arpt->stand(i).name() == name) return i;
    return -1;
}

}  // namespace

void create_api_drefs() {
    for (std::size_t i = 0; i < std::size(kPublished); ++i) {
        const Published& p = kPublished[i];
        const bool is_int = p.type == xplmType_Int, is_float = p.type == xplmType_Float,
                   is_bytes = p.type == xplmType_Data;
        // The row's type decides which reader is passed, and a read-only row gets a null writer.
        // The long run of nulls stands for the double and array accessors, so the argument
        // positions matter.
        published_drs[i] = XPLMRegisterDataAccessor(
            p.name, p.type, p.writable, is_int ? api_getint : nullptr,
            is_int && p.writable ? api_setint : nullptr, is_float ? api_getfloat : nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, is_bytes ? api_getbytes : nullptr,
            is_bytes && p.writable ? api_setbytes : nullptr, Ref(std::intptr_t(i)),
            p.writable ? Ref(std::intptr_t(i)) : nullptr);
    }
}

void destroy_api_drefs() {
    for (XPLMDataRef& dr : published_drs) {
        // Null entries are skipped and each handle is cleared after use, so a second call does
        // nothing.
        if (dr) XPLMUnregisterDataAccessor(dr);
        dr = nullptr;
    }
}

void offer_api_drefs() {
    for (const char* tool : kDatarefTools) {
        XPLMPluginID id = XPLMFindPluginBySignature(tool);
        if (id == XPLM_NO_PLUGIN_ID) continue;
        for (const Published& p : kPublished)
            XPLMSendMessageToPlugin(id, kMsgAddDataref, const_cast<char*>(p.name));
        LogMsg("API: datarefs offered to '%s'", tool);
    }
}

int api_getint(void* refcon) {
    switch (Which(refcon)) {
        case kOperationMode: return operation_mode;
        case kOnGround: return on_ground;
        case kStatusState: return arpt ? arpt->state() : Airport::INACTIVE;
        case kStatusDgsType: {
            const Stand* stand = ServedStand();
            return stand ? stand->dgs_type() : -1;
        }
        default: return 0;
    }
}

void api_setint(void* refcon, int value) {
    Guarded([&] {
        if (Which(refcon) != kOperationMode) return;
        // The range is checked before value indexes opmode_str below.
        if (value < 0 || value > 1) {
            LogMsg("API: trying to set invalid operation_mode %d, ignored", value);
            return;
        }
        if (value == operation_mode) return;
        LogMsg("API: operation_mode set to %s", opmode_str[value]);
        operation_mode = value;
    });
}

float api_getfloat(void* refcon) {
    switch (Which(refcon)) {
        case kStatusDistance: return arpt ? arpt->nose_distance() : 0.0f;
        case kStatusLateral: return arpt ? arpt->nose_lateral() : 0.0f;
        default: return 0.0f;
    }
}

int api_getbytes(void* refcon, void* out, int offset, int max) {
    const std::string& text = TextOf(Which(refcon));
    // For "A12" the size is 4. Offset 2 with max 10 copies min(10, 4 - 2) = 2 bytes, the "2" and
    // the NUL.
    const std::size_t size = text.size() + 1;  // with the terminating NUL
    if (!out) return static_cast<int>(size);
    // Negative offsets are ruled out before the cast to an unsigned type, and offset < size keeps
    // the subtraction below from wrapping.
    if (offset < 0 || max <= 0 || static_cast<std::size_t>(offset) >= size) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(max), size - offset);
    std::memcpy(out, text.c_str() + offset, n);
    return static_cast<int>(n);
}

void api_setbytes(void* refcon, void* value, int offset, int length) {
    Guarded([&] {
        if (Which(refcon) != kSelectedStand) return;
        if (offset != 0) {
            LogMsg("API: selected_stand written at offset %d, ignored", offset);
            return;
        }
        std::string name;
        // The search stops at length, so the text needs no NUL; 8 bytes holding "A12" and five
        // NULs give "A12". A null buffer or a length of 0 leaves the name empty, which asks for
        // Automatic.
        if (const char* bytes = static_cast<const char*>(value); bytes && length > 0)
            name.assign(bytes, std::find(bytes, bytes + length, '\0'));
        if (!arpt || !arpt->served()) {
            LogMsg("API: no airport loaded, selected_stand '%s' ignored", name.c_str());
            return;
        }
        // Here -1 has two meanings: Automatic for an empty name, not found for any other. The next
        // test tells them apart, so a misspelt name keeps the current pick.
        const int stand = name.empty() ? -1 : StandNamed(name);
        if (stand < 0 && !name.empty()) {
            LogMsg("API: no stand '%s' at '%s', selected_stand unchanged", name.c_str(),
                   arpt->name().c_str());
            return;
        }
        // Rewriting the current pick ends here, without a log line or another call to PickStand.
        if (stand == arpt->selected_stand()) return;
        LogMsg("API: selected_stand set to '%s'", name.c_str());
        PickStand(stand);
    });
}
