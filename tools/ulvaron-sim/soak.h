// The soak: one plugin binary, loaded once, through thousands of arrivals at random stands of
// random airports, mixed with take-offs, airport changes, aircraft reloads, window clicks,
// mode switches and disable/enable cycles. After each cycle the live instances must match
// what the plugin's state allows; at the end the heap must not have grown over the last half.
#pragma once

#include <ostream>
#include <string>

struct SoakOptions {
    int arrivals = 0;    // stop after this many arrivals (0: by time only)
    float hours = 0.0f;  // stop after this much wall time (0: by arrivals only)
    unsigned seed = 1;
};

// Needs the airport table filled from `xp_root` and the world reset. Prints a progress line
// per tenth and a summary; returns the exit code (1 on a broken invariant or heap growth).
int Soak(const std::string& xp_root, const std::string& plugin_path, const SoakOptions& options,
         std::ostream& out);
