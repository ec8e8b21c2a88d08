// The scenery_packs.ini reader: the input is the whole pack list.
#include "apt_airport.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("Custom Scenery/scenery_packs.ini", data, size);
    SceneryPacks packs(fuzz::Root());
    for (const std::string& dir : packs.sc_paths) fuzz::Check(dir.find('\\') == std::string::npos);
    sim::ClearLog();
    return 0;
}
