// collect XP_ROOT: builds the airport table from the simulator root XP_ROOT, as the plugin
// does at start, and prints the log it produced; the statistics line comes last.
#include <cstdio>
#include <string>

#include "apt_airport.h"
#include "sim_host.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s XP_ROOT\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/') root += '/';
    bool ok = AptAirport::CollectAirports(root);
    for (const std::string& line : sim::LogLines()) std::printf("%s\n", line.c_str());
    if (!ok) std::fprintf(stderr, "collect: no global airports file under %s\n", root.c_str());
    return ok ? 0 : 1;
}
