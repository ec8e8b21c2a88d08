// The airport collection on a real global airports file, the only file of a simulator root.
// ulvaron_bench [benchmark flags] [APT_DAT]; without APT_DAT the real data's global file
// is decompressed into the working folder first.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apt_airport.h"
#include "apt_airport_testing.h"
#include "sim_host.h"

namespace fs = std::filesystem;

namespace {

std::string apt_dat;
std::string root;

// A root whose scenery_packs.ini lists only the global airports, linked to `apt_dat`.
void MakeRoot() {
    root = (fs::current_path() / "bench-root").string() + "/";
    fs::remove_all(root);
    fs::create_directories(root + "Custom Scenery");
    fs::create_directories(root + "Global Scenery/Global Airports/Earth nav data");
    std::ofstream(root + "Custom Scenery/scenery_packs.ini") << "SCENERY_PACK *GLOBAL_AIRPORTS*\n";
    fs::create_symlink(fs::absolute(apt_dat), root + "Global Scenery/Global Airports/Earth nav data/apt.dat");
}

void BM_CollectGlobalAirports(benchmark::State& state) {
    for (auto _ : state) {
        ResetAirportTable();
        benchmark::DoNotOptimize(AptAirport::CollectAirports(root));
        sim::ClearLog();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(apt_dat)));

    // Heap held by the finished table; the parser's read buffer is gone by then.
    ResetAirportTable();
    std::size_t before = mallinfo2().uordblks;
    AptAirport::CollectAirports(root);
    sim::ClearLog();
    state.counters["table_bytes"] = static_cast<double>(mallinfo2().uordblks - before);
}
BENCHMARK(BM_CollectGlobalAirports)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        apt_dat = argv[1];
    } else {
        apt_dat = "global-apt.dat";
        if (!fs::exists(apt_dat)) {
            std::string cmd = "gzip -dc '" ULVARON_SHARED_DATA_DIR "/global/apt.dat.gz' > " + apt_dat;
            if (std::system(cmd.c_str()) != 0) return 1;
        }
    }
    MakeRoot();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
