// The user's aircraft: the model file that XPLMGetNthAircraftModel reports.
#include <string_view>

#include "XPLMPlanes.h"
#include "world.h"

using sim::internal::CopyBounded;

namespace sim {

void SetAircraftModel(const std::string& path) { internal::TheWorld().aircraft_path = path; }

}  // namespace sim

void XPLMGetNthAircraftModel(int inIndex, char* outFileName, char* outPath) {
    sim::internal::LogAndContinue("XPLMGetNthAircraftModel", [&] {
        // Only the user's aircraft (index 0) exists in this world.
        std::string_view path;
        if (inIndex == 0) path = sim::internal::TheWorld().aircraft_path;
        std::size_t slash = path.find_last_of('/');
        std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // The simulator's buffers hold 256 and 512 characters.
        CopyBounded(file, outFileName, 256);
        CopyBounded(path, outPath, 512);
    });
}
