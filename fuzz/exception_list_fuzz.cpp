// The exception-list reader (acf_use_engine_running.txt, acf_dont_connect_jetway.txt): the
// first four bytes are the aircraft's designator, the rest the list.
#include "fuzz_common.h"
#include "plane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::string icao(reinterpret_cast<const char*>(data), 4);
    std::string path = fuzz::WriteInput("exceptions.txt", data + 4, size - 4);
    FindIcaoInFile(icao, path);
    sim::ClearLog();
    return 0;
}
