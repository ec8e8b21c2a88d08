// The apt.dat parser on a real global airports file.
// ulvaron_bench [benchmark flags] [APT_DAT]; without APT_DAT the real data's global file
// is decompressed into the build folder first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apt_airport_testing.h"
#include "sim_host.h"

namespace {

std::string apt_dat;

void BM_ParseGlobalAirports(benchmark::State& state) {
    for (auto _ : state) {
        ResetAirportTable();
        benchmark::DoNotOptimize(ParseAptDat(apt_dat, false));
        sim::ClearLog();
    }
    auto bytes = std::filesystem::file_size(apt_dat);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseGlobalAirports)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        apt_dat = argv[1];
    } else {
        apt_dat = "global-apt.dat";
        if (!std::filesystem::exists(apt_dat)) {
            std::string cmd = "gzip -dc '" ULVARON_SHARED_DATA_DIR "/global/apt.dat.gz' > " + apt_dat;
            if (std::system(cmd.c_str()) != 0) return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
