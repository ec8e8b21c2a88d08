// The sweep: many pilot arrivals at stands drawn at random from one airport, each in a fresh
// world, with what went wrong listed and a summary of where the aircraft stopped.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "arrival.h"

struct SweepOptions {
    std::string airport;
    int count = 20;
    unsigned seed = 1;
    std::optional<unsigned> replay;  // fly only the arrival with this seed, as a failure names it
    bool verbose = false;            // a replay shows the simulator log too
    StartKind starts = StartKind::kRandom;
    // One type flown to every stand that can take it; empty: at each stand the type of its
    // width class (the A320 where the stand has none).
    std::string aircraft;
};

// `count` pilot arrivals at random stands of the airport from starts of one kind: random
// (60 to 150 m out, up to 6 m aside, up to 10 degrees off), aligned (60 to 150 m out, up to
// 2 m aside, up to 3 degrees off) or turn-in (from a taxilane 50 to 95 m out, farther for
// longer aircraft). Prints each arrival that failed or whose display was taken over by
// another stand, with its seed, and a summary line. With `replay`, the one arrival of that
// seed, showing what it sees. Needs the airport table filled from `xp_root` and the world
// reset. Returns the exit code.
int Sweep(const std::string& xp_root, const std::string& plugin_path, const SweepOptions& options,
          std::ostream& out);
