// The airport collection on a real global airports file, the only file of a simulator root.
// ulvaron_bench [benchmark flags] [APT_DAT]; without APT_DAT the real data's global file
// is decompressed into the working folder first.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "real_data.h"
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
    fs::create_symlink(fs::absolute(apt_dat),
                       root + "Global Scenery/Global Airports/Earth nav data/apt.dat");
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
BENCHMARK(BM_CollectGlobalAirports)->Unit(benchmark::kMillisecond)->UseRealTime();

// A root of 5,000 photo-tile packs ("Earth nav data/+DD+DDD/*.dsf" and "terrain/", no apt.dat)
// and an empty global airports file: what the packs alone cost the start.
constexpr int kPhotoPacks = 5000;

std::string MakePhotoRoot() {
    std::string photo_root = (fs::current_path() / "photo-root").string() + "/";
    fs::remove_all(photo_root);
    fs::create_directories(photo_root + "Global Scenery/Global Airports/Earth nav data");
    fs::create_directories(photo_root + "Custom Scenery");
    std::ofstream(photo_root + "Global Scenery/Global Airports/Earth nav data/apt.dat")
        << "I\n1200 Version\n99\n";
    std::ofstream ini(photo_root + "Custom Scenery/scenery_packs.ini");
    ini << "I\n1000 Version\nSCENERY\n\nSCENERY_PACK *GLOBAL_AIRPORTS*\n";
    auto ten = [](int degrees) { return degrees - ((degrees % 10) + 10) % 10; };  // rounded down
    char tile[16], folder[16];
    for (int i = 0; i < kPhotoPacks; ++i) {
        int lat = i / 100 - 25, lon = i % 100 - 50;
        std::snprintf(tile, sizeof tile, "%+03d%+04d", lat, lon);
        std::snprintf(folder, sizeof folder, "%+03d%+04d", ten(lat), ten(lon));
        std::string pack = photo_root + "Custom Scenery/zOrtho4XP_" + tile + "/";
        fs::create_directories(pack + "Earth nav data/" + folder);
        fs::create_directories(pack + "terrain");
        std::ofstream(pack + "Earth nav data/" + folder + "/" + tile + ".dsf") << "XPLNEDSF";
        ini << "SCENERY_PACK Custom Scenery/zOrtho4XP_" << tile << "/\n";
    }
    return photo_root;
}

void BM_CollectPhotoPacks(benchmark::State& state) {
    static const std::string photo_root = MakePhotoRoot();
    for (auto _ : state) {
        ResetAirportTable();
        benchmark::DoNotOptimize(AptAirport::CollectAirports(photo_root));
        sim::ClearLog();
    }
    state.counters["per_pack"] = benchmark::Counter(
        kPhotoPacks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollectPhotoPacks)->Unit(benchmark::kMillisecond)->UseRealTime();

// One airport of 20,000 stands on a 40 m grid at 50 N, with or without a jetway row for each
// stand whose cab ends 5 m from it: the matching should cost about what reading the rows does.
std::string JetwayAirport(bool jetways) {
    constexpr int kStands = 20000, kColumns = 200;
    constexpr double kLat = 50.0, kLon = 8.0, kStep = 40.0 / 111120.0;
    std::string name = jetways ? "jetway-airport.dat" : "stands-only-airport.dat";
    std::ofstream out(name);
    out << "I\n1200 Version\n\n1 100 0 0 XJWY Jetways\n54 12345 TWR\n";
    char row[160];
    for (int i = 0; i < kStands; ++i) {
        double lat = kLat + (i / kColumns) * kStep;
        double lon = kLon + (i % kColumns) * kStep / 0.6427876;  // cos 50 degrees
        std::snprintf(row, sizeof row, "1300 %.8f %.8f 90.0 gate jets Stand %d\n", lat, lon, i);
        out << row;
        if (jetways) {  // rooted 20 m south, 15 m long, heading north
            std::snprintf(row, sizeof row, "1500 %.8f %.8f 0.0 3 1 0.0 15.0 0.0\n",
                          lat - 20.0 / 111120.0, lon);
            out << row;
        }
    }
    out << "99\n";
    return name;
}

void BM_ParseJetwayAirport(benchmark::State& state) {
    std::string file = JetwayAirport(state.range(0) != 0);
    for (auto _ : state) {
        ResetAirportTable();
        benchmark::DoNotOptimize(ParseAptDat(file, false));
        sim::ClearLog();
    }
    ResetAirportTable();
}
BENCHMARK(BM_ParseJetwayAirport)->ArgName("jetways")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        apt_dat = argv[1];
    } else {
        apt_dat = "global-apt.dat";
        if (!fs::exists(apt_dat)) {
            const std::string gz = RealGlobalAirportsFile();
            if (gz.empty()) {
                std::fprintf(stderr, "ulvaron_bench: %s\n", kNoRealGlobalAirports);
                return 1;
            }
            std::string cmd = "gzip -dc '" + gz + "' > " + apt_dat + ".part && mv " + apt_dat +
                              ".part " + apt_dat;
            if (std::system(cmd.c_str()) != 0) return 1;
        }
    }
    MakeRoot();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
