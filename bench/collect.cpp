// collect XP_ROOT [ID...]: builds the airport table from the simulator root XP_ROOT, as the
// plugin does at start, and prints the log it produced, the statistics line last; then the
// stands of each airport ID given.
// collect --all XP_ROOT: prints every record of the table instead, exactly (hexadecimal
// floats), ignored ones included, so that two builds' tables can be compared byte for byte.
// collect --heap XP_ROOT: prints the heap the collection took at its peak, what the finished
// table holds and that per stand.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "sim_host.h"

namespace {

// Heap in use, counted by the replaced operators below; the log's own strings count too, so
// the figures are taken with an empty log. The collection allocates on threads of its own.
std::atomic<std::size_t> heap_now = 0;
std::atomic<std::size_t> heap_peak = 0;

// Each block carries its size in front, so that delete can subtract it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    auto* p = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!p) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = size;
    std::size_t now = heap_now += size;
    std::size_t peak = heap_peak;
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
    }
    return p + kHeader;
}

void Release(void* q) noexcept {
    if (!q) return;
    unsigned char* p = static_cast<unsigned char*>(q) - kHeader;
    heap_now -= *reinterpret_cast<std::size_t*>(p);
    std::free(p);
}

void DumpAll() {
    for (const AptAirport* a : AirportRecords()) {
        std::printf("%s tower=%d ignore=%d stands=%zu\n", a->id.c_str(), a->has_tower ? 1 : 0,
                    a->ignore ? 1 : 0, a->stands.size());
        for (const AptStand& s : a->stands) {
            const std::string airlines(a->Airlines(s));
            std::printf("  '%s' %a %a %a %d %c %s %s %s '%s'\n", s.name.c_str(), s.lat, s.lon,
                        static_cast<double>(s.hdgt), s.has_jw ? 1 : 0,
                        s.width_class ? s.width_class : '-', StandTypeWord(s.type),
                        KindsWords(s.kinds).c_str(), OperationWord(s.operation), airlines.c_str());
        }
    }
}

std::string Root(std::string root) {
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--all | --heap] XP_ROOT [ID...]\n", argv[0]);
        return 2;
    }
    std::string_view mode = argv[1];
    if ((mode == "--all" || mode == "--heap") && argc == 3) {
        std::string root = Root(argv[2]);
        std::size_t before = heap_now;
        heap_peak = before;
        bool ok = AptAirport::CollectAirports(root);
        std::size_t peak = heap_peak - before;
        sim::ClearLog();
        if (!ok) {
            std::fprintf(stderr, "collect: cannot read the global airports file under %s\n",
                         root.c_str());
            return 1;
        }
        if (mode == "--all") {
            DumpAll();
        } else {
            std::size_t table = heap_now - before;
            int stands = CollectedStandCount();
            std::printf(
                "peak heap: %zu bytes, table: %zu bytes, stands: %d, bytes per stand: %.1f\n", peak,
                table, stands, stands ? static_cast<double>(table) / stands : 0.0);
        }
        return 0;
    }
    std::string root = Root(argv[1]);
    bool ok = AptAirport::CollectAirports(root);
    if (ok)
        for (int i = 2; i < argc; ++i)
            if (const AptAirport* airport = AptAirport::LookupAirport(argv[i])) airport->dump();
    for (const std::string& line : sim::LogLines()) std::printf("%s\n", line.c_str());
    if (!ok)
        std::fprintf(stderr, "collect: cannot read the global airports file under %s\n",
                     root.c_str());
    return ok ? 0 : 1;
}
