// The size of an aircraft as stands speak of it, its ICAO width class and its kind, from its
// type designator: a table of the common airliner, regional, business, general-aviation,
// helicopter and fighter types.
#pragma once

#include <cstdint>
#include <string_view>

#include "apt_airport.h"

struct AircraftSize {
    char width_class = 0;   // 'A'..'F', 0: not known
    std::uint8_t kind = 0;  // one aircraft_kind bit, 0: not known
};

// The ICAO width class of a wingspan in metres ('A' below 15 m ... 'F' below 80 m), 0 beyond.
char WidthClassOf(float wingspan_m);

// The size of type `icao` (blanks after the designator allowed); nothing known for a
// designator the table lacks.
AircraftSize AircraftSizeOf(std::string_view icao);

// Whether `stand` can take an aircraft of `size`: its width class is not below the aircraft's
// and its kinds hold the aircraft's. What either side does not tell limits nothing. Inline: the
// stand search asks it of every stand.
inline bool StandTakes(const AptStand& stand, AircraftSize size) {
    if (stand.width_class && size.width_class && stand.width_class < size.width_class) return false;
    return !stand.kinds || !size.kind || (stand.kinds & size.kind);
}
