#include "api.h"

#include <cstdint>

#include "XPLMDataAccess.h"
#include "guard.h"
#include "log_msg.h"
#include "ulvaron.h"

namespace {

constexpr std::intptr_t kOperationMode = 0;
constexpr std::intptr_t kOnGround = 1;

void* Ref(std::intptr_t which) { return reinterpret_cast<void*>(which); }
std::intptr_t Which(void* refcon) { return reinterpret_cast<std::intptr_t>(refcon); }

XPLMDataRef operation_mode_dr, on_ground_dr;  // as registered, for the unregistration

}  // namespace

void create_api_drefs() {
    operation_mode_dr = XPLMRegisterDataAccessor(
        "Ulvaron/operation_mode", xplmType_Int, 1, api_getint, api_setint, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Ref(kOperationMode),
        Ref(kOperationMode));
    on_ground_dr = XPLMRegisterDataAccessor(
        "Ulvaron/on_ground", xplmType_Int, 0, api_getint, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Ref(kOnGround), nullptr);
}

void destroy_api_drefs() {
    for (XPLMDataRef* dr : {&operation_mode_dr, &on_ground_dr}) {
        if (*dr) XPLMUnregisterDataAccessor(*dr);
        *dr = nullptr;
    }
}

int api_getint(void* refcon) {
    switch (Which(refcon)) {
        case kOperationMode: return operation_mode;
        case kOnGround: return on_ground;
        default: return 0;
    }
}

void api_setint(void* refcon, int value) {
    Guarded([&] {
        if (Which(refcon) != kOperationMode) return;
        if (value < 0 || value > 1) {
            LogMsg("API: trying to set invalid operation_mode %d, ignored", value);
            return;
        }
        if (value == operation_mode) return;
        LogMsg("API: operation_mode set to %s", opmode_str[value]);
        operation_mode = value;
    });
}
