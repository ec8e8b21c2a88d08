// The eleven datarefs our DGS objects may read, in the order of the plugin's value vector.
#pragma once

#include <array>
#include <string_view>

namespace obj8 {

constexpr int kDgsValueCount = 11;

constexpr std::array<std::string_view, kDgsValueCount> kDgsDatarefs = {
    "Ulvaron/dgs/status",          "Ulvaron/dgs/lr",       "Ulvaron/dgs/track",
    "Ulvaron/dgs/azimuth",         "Ulvaron/dgs/distance", "Ulvaron/dgs/icao_0",
    "Ulvaron/dgs/icao_1",          "Ulvaron/dgs/icao_2",   "Ulvaron/dgs/icao_3",
    "Ulvaron/dgs/vdgs_brightness", "Ulvaron/dgs/slow"};

// Where "Ulvaron/dgs/slow" stands: 1 while the DGS shows SLOW.
constexpr int kDgsSlowValue = 10;
static_assert(kDgsDatarefs[kDgsSlowValue] == "Ulvaron/dgs/slow");

// The position of `name` in the value vector, or -1 when it is not one of ours.
inline int DgsDatarefIndex(std::string_view name) {
    for (int i = 0; i < kDgsValueCount; ++i)
        if (kDgsDatarefs[i] == name) return i;
    return -1;
}

}  // namespace obj8
