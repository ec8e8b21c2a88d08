#include "soak.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPWidgets.h"
#include "aircraft.h"
#include "aircraft_types.h"
#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "sim_host.h"
#include "stand_axes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ULVARON_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ULVARON_SOAK_ASAN 1
#endif
#ifdef ULVARON_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#elif defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <malloc.h>
#endif

namespace {

// Bytes the process holds on its heap now (on Windows: the busy blocks of all its heaps).
std::size_t HeapInUse() {
#ifdef ULVARON_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    std::size_t used = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
        HeapUnlock(heap);
    }
    return used;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t ResidentKb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize / 1024;
#else
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::strtoul(line.c_str() + 6, nullptr, 10);
    return 0;
#endif
}

class Soaker {
  public:
    Soaker(const std::string& xp_root, const std::string& plugin_path, unsigned seed)
        : xp_root_(xp_root), plugin_(plugin_path), random_(seed) {}

    bool Begin() {
        if (!plugin_.loaded()) return Fail("can't load the plugin: " + plugin_.error());
        for (const AptAirport* a : AirportRecords())
            if (!a->ignore && a->has_tower && !a->stands.empty()) airports_.push_back(a);
        if (airports_.empty()) return Fail("no airport with stands in this root");
        // The navigation data: one point per airport, at its first stand.
        for (const AptAirport* a : airports_)
            sim::AddNavAirport(a->id, a->stands[0].lat, a->stands[0].lon);
        nose_wheel_ = LoadUserAircraft(xp_root_, "A320").nw_z;
        if (!plugin_.Start()) return Fail("the plugin refused to start");
        enabled_ = plugin_.Enable() == 1;
        if (!enabled_) return Fail("the plugin refused to enable");
        plugin_.ReceiveMessage(102, 0);
        ChangeAirport();
        return Check();
    }

    // One cycle: an arrival, then now and then something else a pilot does.
    bool Cycle() {
        Arrival();
        if (!Check()) return false;
        switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
            case 0:
            case 1:
            case 2:  // off to another airport
                TakeOff();
                ChangeAirport();
                break;
            case 3:  // the same aircraft loaded again
                plugin_.ReceiveMessage(102, 0);
                Run(1.0f);
                break;
            case 4:  // the plugin disabled and enabled in the simulator's plugin admin
                plugin_.Disable();
                if (!Check()) return false;
                enabled_ = plugin_.Enable() == 1;
                if (!enabled_) return Fail("enable refused");
                break;
            case 5: {  // Manual mode for a while: the next arrival is activated by command
                XPLMSetDatai(XPLMFindDataRef("Ulvaron/operation_mode"), manual_ ? 0 : 1);
                manual_ = !manual_;
                break;
            }
            default: TakeOff(); break;
        }
        sim::ClearLog();
        return Check();
    }

    int arrivals() const { return arrivals_; }
    int parked() const { return parked_; }
    const std::string& error() const { return error_; }

    void End() {
        sim::DestroyWidgets();  // while the plugin's widget functions are still loaded
        if (enabled_) plugin_.Disable();
        plugin_.Stop();
    }

  private:
    // Puts the aircraft with its nose wheel `dist` metres before the stand's stop.
    void Place(float dist) {
        axes_.AircraftAt(0.0f, dist, 0.0f, nose_wheel_).WriteWith(sim::SetFloat);
    }

    void ChangeAirport() {
        airport_ =
            airports_[std::uniform_int_distribution<std::size_t>(0, airports_.size() - 1)(random_)];
        // The arrivals go to stands that take the soak's A320, as the plugin guides it to no other.
        fitting_.clear();
        for (const AptStand& s : airport_->stands)
            if (StandTakes(s, AircraftSizeOf("A320"))) fitting_.push_back(&s);
        if (fitting_.empty())
            for (const AptStand& s : airport_->stands) fitting_.push_back(&s);
        const AptStand& first = airport_->stands[0];
        sim::SetReferencePoint(first.lat, first.lon);
        sim::SetFloat("sim/flightmodel/position/latitude", float(first.lat));
        sim::SetFloat("sim/flightmodel/position/longitude", float(first.lon));
    }

    void TakeOff() {
        on_ground_ = false;
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);
        Run(12.0f);
    }

    void Arrival() {
        ++arrivals_;
        if (on_ground_) TakeOff();  // each arrival starts with a landing
        on_ground_ = true;
        stand_ =
            fitting_[std::uniform_int_distribution<std::size_t>(0, fitting_.size() - 1)(random_)];
        axes_ = StandAxes(*stand_);
        sim::SetFloat("sim/flightmodel/controls/parkbrake", 0.0f);
        sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
        sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {1, 1});
        Place(60.0f);
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 600000.0f);
        Run(12.0f);  // the ground change is taken over after 10 s
        if (manual_) Press("Ulvaron/activate");
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) Window();
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) PickFromCockpit();
        for (float d = 60.0f; d > 0.0f; d -= 4.0f) {
            Place(std::max(d, 0.0f));
            Run(0.5f);
        }
        Place(0.0f);
        Run(2.0f);
        if (std::uniform_int_distribution<int>(0, 4)(random_) == 0) Press("Ulvaron/cycle_dgs");
        sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
        Run(2.0f);
        sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
        sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {0, 0});
        Run(8.0f);
        bool done = false;
        for (const std::string& line : sim::LogLines())
            done = done || line.ends_with("state transition PARKED -> DONE, beacon: 0");
        if (done) {
            ++parked_;
        }
    }

    // Opens (or closes) the control window and clicks a line of its stand list.
    void Window() {
        Press("Ulvaron/toggle_ui");
        if (XPWidgetID automatic = sim::WidgetWithDescriptor("Automatic")) {
            int l = 0, t = 0, r = 0, b = 0;
            XPGetWidgetGeometry(automatic, &l, &t, &r, &b);
            const int line = std::uniform_int_distribution<int>(0, 5)(random_);
            sim::Click((l + r) / 2, t - 6 - 12 * line);
        }
        if (XPWidgetID activate = sim::WidgetWithDescriptor("Activate")) {
            int l = 0, t = 0, r = 0, b = 0;
            XPGetWidgetGeometry(activate, &l, &t, &r, &b);
            sim::Click((l + r) / 2, (t + b) / 2);
        }
    }

    // Picks the own stand from the cockpit: its name written to "Ulvaron/selected_stand", then
    // the next stand and back.
    void PickFromCockpit() {
        std::string name = stand_->name;
        XPLMSetDatab(XPLMFindDataRef("Ulvaron/selected_stand"), name.data(), 0, int(name.size()));
        Press("Ulvaron/next_stand");
        Press("Ulvaron/previous_stand");
    }

    static void Press(const std::string& command) {
        sim::PressCommand(command);
        sim::ReleaseCommand(command);
    }

    static void Run(float seconds) { sim::RunFor(seconds); }

    // The live instances against what the state allows: one marshaller at most, VDGS posts
    // only of the airport in service (no more than its stands), none while no airport is.
    bool Check() {
        int marshallers = 0, posts = 0;
        for (const sim::Instance* i : sim::Instances()) {
            if (i->object_path.find("Marshaller") != std::string::npos)
                ++marshallers;
            else
                ++posts;
        }
        // The log since the last cycle, in order: whether an airport is in service now.
        for (const std::string& line : sim::LogLines()) {
            if (line.starts_with("Ulvaron: airport loaded: '")) in_service_ = true;
            if (line.starts_with("Ulvaron: Airport '") && line.ends_with("' destructed"))
                in_service_ = false;
        }
        char what[160];
        std::snprintf(what, sizeof what, "%d marshallers and %d VDGS posts at arrival %d (%s, %s)",
                      marshallers, posts, arrivals_, airport_ ? airport_->id.c_str() : "-",
                      in_service_ ? "in service" : "none");
        if (marshallers > 1) return Fail(std::string("a second marshaller: ") + what);
        if (!in_service_ && (marshallers || posts))
            return Fail(std::string("orphaned instances: ") + what);
        if (posts > int(airport_ ? airport_->stands.size() : 0))
            return Fail(std::string("too many posts: ") + what);
        return true;
    }

    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    std::string xp_root_;
    sim::PluginBinary plugin_;
    std::mt19937 random_;
    std::vector<const AptAirport*> airports_;
    const AptAirport* airport_ = nullptr;
    const AptStand* stand_ = nullptr;
    std::vector<const AptStand*> fitting_;  // the airport's stands that take the aircraft
    StandAxes axes_;                        // of stand_
    bool enabled_ = false, manual_ = false, in_service_ = false, on_ground_ = false;
    float nose_wheel_ = 0;  // ahead of the aircraft's reference point
    int arrivals_ = 0, parked_ = 0;
    std::string error_;
};

}  // namespace

int Soak(const std::string& xp_root, const std::string& plugin_path, const SoakOptions& o,
         std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed_h = [&] {
        return std::chrono::duration<double, std::ratio<3600>>(Clock::now() - start).count();
    };
    auto done = [&](int arrivals) {
        return (o.arrivals > 0 && arrivals >= o.arrivals) ||
               (o.hours > 0 && elapsed_h() >= o.hours);
    };
    Soaker soaker(xp_root, plugin_path, o.seed);
    if (!soaker.Begin()) {
        out << "soak: " << soaker.error() << "\n";
        return 1;
    }
    // Heap in use after each tenth (by arrivals, or by time); the first tenth warms up.
    std::vector<std::size_t> heap;
    std::vector<double> marks;
    const std::size_t heap_start = HeapInUse(), rss_start = ResidentKb();
    out << "soak: start, heap " << heap_start / 1024 << " kB, resident " << rss_start << " kB\n";
    int next_tenth = 1;
    while (!done(soaker.arrivals())) {
        if (!soaker.Cycle()) {
            out << "soak: FAILED: " << soaker.error() << "\n";
            soaker.End();
            return 1;
        }
        const double progress =
            o.arrivals > 0 ? double(soaker.arrivals()) / o.arrivals : elapsed_h() / o.hours;
        if (progress * 10 >= next_tenth) {
            heap.push_back(HeapInUse());
            out << "soak: " << next_tenth * 10 << "%, " << soaker.arrivals() << " arrivals ("
                << soaker.parked() << " docked), " << elapsed_h() * 3600 << " s, heap "
                << heap.back() / 1024 << " kB, resident " << ResidentKb() << " kB\n";
            out.flush();
            ++next_tenth;
        }
    }
    soaker.End();
    sim::ClearLog();
    const std::size_t heap_end = HeapInUse();
    out << "soak: " << soaker.arrivals() << " arrivals, " << soaker.parked()
        << " docked to the end, " << elapsed_h() * 3600 << " s; heap at start " << heap_start / 1024
        << " kB, middle " << (heap.size() >= 5 ? heap[4] / 1024 : 0) << " kB, end "
        << heap_end / 1024 << " kB\n";
    // Flat over the last half: the heap at the end of the run (plugin still loaded) within
    // 64 kB of the largest seen at the middle.
    if (heap.size() >= 10) {
        const std::size_t middle = *std::max_element(heap.begin() + 3, heap.begin() + 5);
        if (heap[9] > middle + 64 * 1024) {
            out << "soak: FAILED: the heap grew over the last half, " << middle / 1024 << " kB to "
                << heap[9] / 1024 << " kB\n";
            return 1;
        }
    }
    return 0;
}
