// The airport database: every airport the plugin can serve, with its stands, read once at
// start from the apt.dat files of the enabled scenery packs and of the global airports.
// The table owns its records; they stay unchanged at a fixed address until the plugin is
// unloaded, so runtime stands may keep pointers to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The kinds of aircraft apt.dat's ramp starts name, one bit each: a stand's set of them, and
// an aircraft's own.
namespace aircraft_kind {
inline constexpr std::uint8_t kHeavy = 1 << 0;  // jets of the heavy wake category
inline constexpr std::uint8_t kJets = 1 << 1;
inline constexpr std::uint8_t kTurboprops = 1 << 2;
inline constexpr std::uint8_t kProps = 1 << 3;
inline constexpr std::uint8_t kHelos = 1 << 4;
inline constexpr std::uint8_t kFighters = 1 << 5;
inline constexpr std::uint8_t kAll = (1 << 6) - 1;
}  // namespace aircraft_kind

// A ramp start's type, as its 1300 row gives it.
enum class StandType : std::uint8_t {
    kNotGiven,
    kGate,
    kHangar,
    kMisc,
    kTieDown
};

// A stand's operation type, as its 1301 row gives it.
enum class StandOperation : std::uint8_t {
    kNotGiven,
    kNone,
    kGeneralAviation,
    kAirline,
    kCargo,
    kMilitary
};

// One ramp start of an airport, with what its 1301 row tells, if it has one (its airline
// codes: AptAirport::Airlines). Stands order by name, as bytes. The table holds many: the
// fields after hdgt share the four bytes its alignment leaves.
struct AptStand {
    std::string name;
    double lon = 0.0;
    double lat = 0.0;
    float hdgt = 0.0f;
    bool has_jw = false;     // a jetway's cab ends closer than 25 m
    char width_class = 0;    // ICAO width class 'A'..'F' of its largest aircraft, 0: not given
    std::uint8_t kinds = 0;  // aircraft_kind bits of the aircraft it takes; 0: not given
    StandType type : 4 = StandType::kNotGiven;
    StandOperation operation : 4 = StandOperation::kNotGiven;

    bool operator<(const AptStand& other) const { return name < other.name; }
};

// The apt.dat words of a stand's type and operation, "" when not given, and of aircraft
// kinds, joined by '|' ("heavy|jets"), "" for none.
const char* StandTypeWord(StandType type);
const char* OperationWord(StandOperation operation);
std::string KindsWords(std::uint8_t kinds);

// The airline codes of an airport's stands, each distinct list once: list i is the text of
// `codes` from list_ends[i - 1] (0 for the first) to list_ends[i], codes separated by blanks.
struct StandAirlines {
    std::string codes;
    std::vector<std::uint32_t> list_ends;
    std::vector<std::uint16_t> stand_lists;  // by stand index: its list + 1, 0 for none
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
    std::unique_ptr<StandAirlines> airlines;  // where any stand has airline codes

    // The airline codes of `stand`, one of `stands`, separated by blanks.
    std::string_view Airlines(const AptStand& stand) const;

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
