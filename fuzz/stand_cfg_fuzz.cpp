// The stand configuration reader: the input is a whole configuration file.
#include "airport.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzz::WriteInput("XFUZ.cfg", data, size);
    StandCfg cfg;
    LoadCfg(path, cfg);
    // Only valid entries are kept: a known type, a distance from 8 to 30 m, a name.
    for (const auto& [name, setting] : cfg) {
        fuzz::Check(!name.empty());
        fuzz::Check(setting.first == kVDGS || setting.first == kMarshaller);
        fuzz::Check(8.0f <= setting.second && setting.second <= 30.0f);
    }
    sim::ClearLog();
    return 0;
}
