// The world as a whole: its construction with the simulator's own records, its reset, fresh
// handle numbers and the report of exceptions kept inside the API.
#include "world.h"

#include <exception>
#include <string>

namespace sim::internal {

World::World() {
    AddSimulatorDatarefs(*this);
    AddSimulatorCommands(*this);
}

World& TheWorld() {
    static World world;
    return world;
}

std::uintptr_t NextHandleNumber() {
    // Not part of the world: handles stay unique across ResetWorld as well.
    static std::uintptr_t last = 0;
    return ++last;
}

void ReportException(const char* where) noexcept {
    try {
        std::string what = "unknown exception";
        try {
            throw;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        XPLMDebugString(("[sim] " + std::string(where) + ": exception: " + what + "\n").c_str());
    } catch (...) {
        // Nothing more can be done without memory; the call returns its neutral value.
    }
}

}  // namespace sim::internal

namespace sim {

void ResetWorld() { internal::TheWorld() = internal::World(); }

}  // namespace sim
