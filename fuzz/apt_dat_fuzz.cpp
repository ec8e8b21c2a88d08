// The apt.dat parser: the input is a whole file, parsed into a fresh table each run.
#include <algorithm>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzz::WriteInput("apt.dat", data, size);
    ResetAirportTable();
    bool ignore = size > 0 && (data[0] & 1);
    fuzz::Check(ParseAptDat(path, ignore));
    // The table's promises: ids ascending and unique, stands sorted by name.
    const AptAirport* prev = nullptr;
    for (const AptAirport* a : AirportRecords()) {
        fuzz::Check(a != nullptr);
        if (prev) fuzz::Check(prev->id < a->id);
        fuzz::Check(std::is_sorted(a->stands.begin(), a->stands.end()));
        prev = a;
    }
    ResetAirportTable();
    sim::ClearLog();
    return 0;
}
