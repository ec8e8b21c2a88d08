// The airport database: every airport the plugin can serve, with its stands, read once at
// start from the apt.dat files of the enabled scenery packs and of the global airports.
// The table owns its records; they stay unchanged at a fixed address until the plugin is
// unloaded, so runtime stands may keep pointers to them.
#pragma once

#include <string>
#include <vector>

// One ramp start of an airport. Stands order by name, as bytes.
struct AptStand {
    std::string name;
    double lon = 0.0;
    double lat = 0.0;
    float hdgt = 0.0f;
    bool has_jw = false;   // a jetway's cab ends closer than 25 m
    char width_class = 0;  // ICAO width class 'A'..'F' of its largest aircraft, 0: not given

    bool operator<(const AptStand& other) const { return name < other.name; }
};

// One jetway of the airport being parsed; it only decides the stands' has_jw.
struct Jetway {
    double lon = 0.0;
    double lat = 0.0;
    float hdgt = 0.0f;
    float length = 0.0f;
    double cab_lon = 0.0;
    double cab_lat = 0.0;
};

class AptAirport {
  public:
    std::string id;
    bool has_tower = false;
    bool ignore = false;           // from a pack whose airports the plugin must not serve
    std::vector<AptStand> stands;  // sorted by name; the position is the stand's index

    explicit AptAirport(std::string airport_id) : id(std::move(airport_id)) {}

    // The served record for `id` (exact, case-sensitive), or null with one log line.
    static const AptAirport* LookupAirport(const std::string& id);

    // Builds the table from the simulator root `xp_dir` (ends with a separator): every
    // scenery pack in priority order, then the global airports. False when the global
    // airports file cannot be read. The global airports are parsed in pieces, and the packs'
    // look-ups shared, on threads of its own that call nothing of the simulator and are done
    // when it returns.
    static bool CollectAirports(const std::string& xp_dir);

    // Logs the record and its stands.
    void dump() const;
};

// The enabled scenery packs of scenery_packs.ini, highest priority first, as absolute
// directories with '/' separators.
class SceneryPacks {
  public:
    std::vector<std::string> sc_paths;

    explicit SceneryPacks(const std::string& xp_dir);
};
