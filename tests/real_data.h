// Where the tests and the benchmarks find the real global airports file, which is never in the
// tree: in ../shared/data beside the project, or where "tools/install-deps.sh realdata" keeps
// it, ${XDG_CACHE_HOME:-~/.cache}/ulvaron/apt.dat.gz. ULVARON_SHARED_DATA_DIR names the first.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The gzipped global airports file, or empty when neither place has it.
inline std::string RealGlobalAirportsFile() {
    const std::string shared = std::string(ULVARON_SHARED_DATA_DIR) + "/global/apt.dat.gz";
    std::error_code ec;
    if (std::filesystem::exists(shared, ec)) return shared;
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        cache = std::string(home) + "/.cache";
    const std::string cached = cache + "/ulvaron/apt.dat.gz";
    return !cache.empty() && std::filesystem::exists(cached, ec) ? cached : std::string();
}

// What to say when it is missing.
inline const char* const kNoRealGlobalAirports =
    "no real global airports file: neither ../shared/data/global/apt.dat.gz nor "
    "~/.cache/ulvaron/apt.dat.gz is here; tools/install-deps.sh realdata fetches it "
    "(a 1.3 GB download)";
