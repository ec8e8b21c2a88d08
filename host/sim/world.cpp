// The world as a whole: its construction with the simulator's own records, its reset, fresh
// handle numbers, injected faults and the report of exceptions kept inside the API.
#include "world.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace sim::internal {

World::World() {
    AddSimulatorDatarefs(*this);
    AddSimulatorCommands(*this);
    AddSimulatorMenus(*this);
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
        WriteLog(("[sim] " + std::string(where) + ": exception: " + what + "\n").c_str());
    } catch (...) {
        // Nothing more can be done without memory; the call returns its neutral value.
    }
}

void CopyBounded(std::string_view text, char* out, std::size_t size) {
    if (!out || size == 0) return;
    std::size_t n = std::min(text.size(), size - 1);
    if (n > 0) std::memcpy(out, text.data(), n);  // an empty view may have no data pointer
    out[n] = '\0';
}

void FireFault(const char* function) {
    World& world = TheWorld();
    if (world.faults_suspended > 0) return;
    auto it = world.faults.find(std::string_view(function));
    if (it == world.faults.end()) return;
    if (--it->second == 0) world.faults.erase(it);
    throw std::runtime_error("injected fault in " + std::string(function));
}

}  // namespace sim::internal

namespace sim {

void ResetWorld() { internal::TheWorld() = internal::World(); }

void ThrowOnNextCall(const std::string& function) { ++internal::TheWorld().faults[function]; }

}  // namespace sim
