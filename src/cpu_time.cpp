/*
 * Reads the processor time of all the process's threads together, so it can grow faster than wall
 * time.
 */
#include "cpu_time.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

double ProcessCpuSeconds() {
    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0.0;
    // FILETIME counts 100 ns ticks.
    auto seconds = [](const FILETIME& t) {
        // Widened before the shift, which 32 bits can't hold: a high half of 1 is 2^32 ticks,
        // about 429.5 s.
        return static_cast<double>(static_cast<ULONGLONG>(t.dwHighDateTime) << 32 |
                                   t.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}
#else
#include <ctime>

// Cast first, so the division keeps fractions of a second.
double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
#endif
