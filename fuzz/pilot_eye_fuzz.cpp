// The aircraft file's pilot-eye scan, through the aircraft load as the plugin does it: the
// input is the .acf file that the host names as the user's aircraft.
#include <cmath>

#include "fuzz_common.h"
#include "linked_plugin.h"
#include "plane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        const std::string root = fuzz::Root();
        bool ok = SetUpLinkedPlugin(root);
        sim::SetSystemRoot(root);
        sim::SetAircraftModel(root + "fuzz.acf");
        return ok;
    }();
    fuzz::Check(ready);
    fuzz::WriteInput("fuzz.acf", data, size);
    plane.PlaneLoadedCb();
    if (!plane.pe_y_0_valid) fuzz::Check(plane.pe_y_0 == 0.0f);
    sim::ClearLog();
    return 0;
}
