// collect XP_ROOT [ID...]: builds the airport table from the simulator root XP_ROOT, as the
// plugin does at start, and prints the log it produced, the statistics line last; then the
// stands of each airport ID given.
#include <cstdio>
#include <string>

#include "apt_airport.h"
#include "sim_host.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s XP_ROOT [ID...]\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/') root += '/';
    bool ok = AptAirport::CollectAirports(root);
    if (ok)
        for (int i = 2; i < argc; ++i)
            if (const AptAirport* airport = AptAirport::LookupAirport(argv[i])) airport->dump();
    for (const std::string& line : sim::LogLines()) std::printf("%s\n", line.c_str());
    if (!ok) std::fprintf(stderr, "collect: cannot read the global airports file under %s\n", root.c_str());
    return ok ? 0 : 1;
}
