// Docking guidance at a 500-stand airport: loading the airport, the stand search and a
// docking step while tracking, with the heap HeapAllocations() each makes. The search and the
// step run twice: without width classes, and with a class E for every stand and an A320, whose
// search then also weighs the alternates of the stand it finds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "aircraft_types.h"
#include "airport.h"
#include "apt_airport_internal.h"
#include "geometry.h"
#include "heap_counter.h"
#include "linked_plugin.h"
#include "plane.h"
#include "sim_host.h"
#include "stand_axes.h"
#include "ulvaron.h"

namespace {

constexpr double kLat = 50.0, kLon = 8.0;
constexpr int kStands = 500;

// 25 rows of 20 stands, 60 m apart, all facing north; every other one has a jetway.
std::string BigAirport(bool classes) {
    std::string apt = "1 0 0 0 XBIG Big Field\n54 118100 TWR\n";
    const double m_lat = 1 / 111120.0, m_lon = 1 / (111120.0 * std::cos(kLat * kD2R));
    char row[160];
    for (int i = 0; i < kStands; ++i) {
        double lat = kLat + (i / 20) * 60 * m_lat, lon = kLon + (i % 20) * 60 * m_lon;
        std::snprintf(row, sizeof row, "1300 %.8f %.8f 0.0 gate heavy|jets S%03d\n", lat, lon, i);
        apt += row;
        if (classes) apt += "1301 E airline baw afr\n";
        if (i % 2 == 0) {
            std::snprintf(row, sizeof row, "1500 %.8f %.8f 0.0 3 1 0.0 5.0 0.0\n", lat - 10 * m_lat,
                          lon);
            apt += row;
        }
    }
    return apt;
}

class BigField {
  public:
    explicit BigField(bool classes = false) {
        root_ = (std::filesystem::current_path() / "bench-docking-root").string() + "/";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (!SetUpLinkedPlugin(root_)) std::abort();
        sim::SetReferencePoint(kLat, kLon);
        std::ofstream(root_ + "apt.dat") << BigAirport(classes);
        ParseAptDat(root_ + "apt.dat", false);
        plane.nw_z = 5;
        plane.mw_z = -10;
        if (classes) plane.size = AircraftSizeOf("A320");
        sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
        plane.ResetBeacon();
        sim::ClearLog();
    }
    ~BigField() {
        TearDownLinkedPlugin();
        std::filesystem::remove_all(root_);
    }

    // The aircraft `nose_dist` metres before stand S250's stop position, 1 m right.
    static void Approach(float nose_dist) {
        const AptStand& s250 = AptAirport::LookupAirport("XBIG")->stands[250];  // sorted by name
        StandAxes(s250).AircraftAt(1.0f, nose_dist, 0.0f, plane.nw_z).WriteWith(sim::SetFloat);
    }

  private:
    std::string root_;
};

void BM_LoadAirport(benchmark::State& state) {
    BigField field;
    for (auto _ : state) {
        auto a = Airport::LoadAirport("XBIG");
        benchmark::DoNotOptimize(a.get());
        a.reset();
        sim::ClearLog();
    }
}
BENCHMARK(BM_LoadAirport)->Unit(benchmark::kMillisecond);

void BM_FindNearestStand(benchmark::State& state) {
    BigField field(state.range(0) != 0);
    auto a = Airport::LoadAirport("XBIG");
    a->ResetState(Airport::ACTIVE);
    BigField::Approach(60);
    a->FindNearestStand();
    sim::ClearLog();
    long before = HeapAllocations();
    for (auto _ : state) a->FindNearestStand();
    state.counters["allocs"] =
        benchmark::Counter(double(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindNearestStand)->ArgName("classes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TrackingStep(benchmark::State& state) {
    BigField field(state.range(0) != 0);
    auto a = Airport::LoadAirport("XBIG");
    a->ResetState(Airport::ACTIVE);
    BigField::Approach(40);
    now = 10;
    for (int i = 0; i < 5; ++i) {
        now += 0.2f;
        a->StateMachine();
    }
    if (a->state() != Airport::TRACK) state.SkipWithError("not tracking");
    sim::ClearLog();
    long before = HeapAllocations();
    for (auto _ : state) {
        now += 0.0001f;  // the 2 s search and log line come once in 20000 steps
        benchmark::DoNotOptimize(a->StateMachine());
    }
    state.counters["allocs"] =
        benchmark::Counter(double(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
    sim::ClearLog();
}
BENCHMARK(BM_TrackingStep)->ArgName("classes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
