/*
 * Turns an aircraft's type designator into its width class letter and kind by binary search in a
 * constant table. AircraftSizeOf cuts the designator at its first blank, finds the row and passes
 * the row's wingspan to WidthClassOf, which finds the letter in a short list of limits. The class
 * is derived at each lookup and not stored, so the limits stand in one place. The search relies on
 * the table's byte order, which is checked at compile time. Nothing here changes at run time, and
 * a result of 0 means not known.
 */
#include "aircraft_types.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// One row of the table. Rows, and the probe that AircraftSizeOf builds for its search, are filled
// by position, so the order of the members matters to both.
struct AircraftType {
    // The search key: a view of a string literal in the table, but of the caller's text in the
    // search probe, which lives only as long as the search. A key must hold no blank, as the
    // lookup cuts its input at the first one and could then never match it.
    std::string_view icao;
    // Has to lie from 0 to below 80 for the type to get a class; a larger value would give a known
    // kind with class 0. The largest here, A388 with 79.75, still gets 'F'. Rotor diameters go
    // through the same limits: 13.80 for A139 gives 'A', 17.17 for S92 gives 'B'.
    float wingspan_m;  // a helicopter's: its main rotor's diameter
    // A single bit, as StandTakes tests it with & against the set of kinds a stand accepts. It is
    // independent of the span: B752 with 38.05 m is class 'D' but of kind jets, while CONC with
    // 25.60 m is only class 'C' but heavy.
    std::uint8_t kind;
};

// Wingspans as the manufacturers' airport-planning and type documents and the FAA's aircraft
// characteristics data publish them (with the wing tips a type flies with at the gate: the
// B777X's folded). Heavy: jets of the ICAO wake category heavy, 136 t and more at take-off.
// Sorted by designator, as bytes.
constexpr AircraftType kTypes[] = {
    {"A109", 11.00f, aircraft_kind::kHelos},      {"A124", 73.30f, aircraft_kind::kHeavy},
    {"A139", 13.80f, aircraft_kind::kHelos},      {"A19N", 35.80f, aircraft_kind::kJets},
    {"A20N", 35.80f, aircraft_kind::kJets},       {"A21N", 35.80f, aircraft_kind::kJets},
    {"A306", 44.84f, aircraft_kind::kHeavy},      {"A30B", 44.84f, aircraft_kind::kHeavy},
    {"A310", 43.90f, aircraft_kind::kHeavy},      {"A318", 34.10f, aircraft_kind::kJets},
    {"A319", 34.10f, aircraft_kind::kJets},       {"A320", 34.10f, aircraft_kind::kJets},
    {"A321", 34.10f, aircraft_kind::kJets},       {"A332", 60.30f, aircraft_kind::kHeavy},
    {"A333", 60.30f, aircraft_kind::kHeavy},      {"A337", 60.30f, aircraft_kind::kHeavy},
    {"A338", 64.00f, aircraft_kind::kHeavy},      {"A339", 64.00f, aircraft_kind::kHeavy},
    {"A342", 60.30f, aircraft_kind::kHeavy},      {"A343", 60.30f, aircraft_kind::kHeavy},
    {"A345", 63.45f, aircraft_kind::kHeavy},      {"A346", 63.45f, aircraft_kind::kHeavy},
    {"A359", 64.75f, aircraft_kind::kHeavy},      {"A35K", 64.75f, aircraft_kind::kHeavy},
    {"A388", 79.75f, aircraft_kind::kHeavy},      {"A3ST", 44.84f, aircraft_kind::kHeavy},
    {"A400", 42.40f, aircraft_kind::kTurboprops}, {"AJ27", 27.29f, aircraft_kind::kJets},
    {"AN12", 38.00f, aircraft_kind::kTurboprops}, {"AN2", 18.18f, aircraft_kind::kProps},
    {"AN24", 29.20f, aircraft_kind::kTurboprops}, {"AN26", 29.20f, aircraft_kind::kTurboprops},
    {"AS32", 15.60f, aircraft_kind::kHelos},      {"AS50", 10.69f, aircraft_kind::kHelos},
    {"AT43", 24.57f, aircraft_kind::kTurboprops}, {"AT45", 24.57f, aircraft_kind::kTurboprops},
    {"AT72", 27.05f, aircraft_kind::kTurboprops}, {"AT75", 27.05f, aircraft_kind::kTurboprops},
    {"AT76", 27.05f, aircraft_kind::kTurboprops}, {"B06", 10.16f, aircraft_kind::kHelos},
    {"B190", 17.67f, aircraft_kind::kTurboprops}, {"B37M", 35.92f, aircraft_kind::kJets},
    {"B38M", 35.92f, aircraft_kind::kJets},       {"B39M", 35.92f, aircraft_kind::kJets},
    {"B3XM", 35.92f, aircraft_kind::kJets},       {"B407", 10.67f, aircraft_kind::kHelos},
    {"B412", 14.02f, aircraft_kind::kHelos},      {"B429", 10.98f, aircraft_kind::kHelos},
    {"B461", 26.21f, aircraft_kind::kJets},       {"B462", 26.21f, aircraft_kind::kJets},
    {"B463", 26.21f, aircraft_kind::kJets},       {"B703", 44.42f, aircraft_kind::kHeavy},
    {"B712", 28.45f, aircraft_kind::kJets},       {"B721", 32.92f, aircraft_kind::kJets},
    {"B722", 32.92f, aircraft_kind::kJets},       {"B732", 28.35f, aircraft_kind::kJets},
    {"B733", 28.88f, aircraft_kind::kJets},       {"B734", 28.88f, aircraft_kind::kJets},
    {"B735", 28.88f, aircraft_kind::kJets},       {"B736", 34.32f, aircraft_kind::kJets},
    {"B737", 34.32f, aircraft_kind::kJets},       {"B738", 34.32f, aircraft_kind::kJets},
    {"B739", 34.32f, aircraft_kind::kJets},       {"B741", 59.64f, aircraft_kind::kHeavy},
    {"B742", 59.64f, aircraft_kind::kHeavy},      {"B743", 59.64f, aircraft_kind::kHeavy},
    {"B744", 64.44f, aircraft_kind::kHeavy},      {"B748", 68.40f, aircraft_kind::kHeavy},
    {"B74S", 59.64f, aircraft_kind::kHeavy},      {"B752", 38.05f, aircraft_kind::kJets},
    {"B753", 38.05f, aircraft_kind::kJets},       {"B762", 47.57f, aircraft_kind::kHeavy},
    {"B763", 47.57f, aircraft_kind::kHeavy},      {"B764", 51.92f, aircraft_kind::kHeavy},
    {"B772", 60.93f, aircraft_kind::kHeavy},      {"B773", 60.93f, aircraft_kind::kHeavy},
    {"B778", 64.85f, aircraft_kind::kHeavy},      {"B779", 64.85f, aircraft_kind::kHeavy},
    {"B77L", 64.80f, aircraft_kind::kHeavy},      {"B77W", 64.80f, aircraft_kind::kHeavy},
    {"B788", 60.12f, aircraft_kind::kHeavy},      {"B789", 60.12f, aircraft_kind::kHeavy},
    {"B78X", 60.12f, aircraft_kind::kHeavy},      {"BCS1", 35.10f, aircraft_kind::kJets},
    {"BCS3", 35.10f, aircraft_kind::kJets},       {"BE20", 16.61f, aircraft_kind::kTurboprops},
    {"BE30", 17.65f, aircraft_kind::kTurboprops}, {"BE35", 10.21f, aircraft_kind::kProps},
    {"BE36", 10.21f, aircraft_kind::kProps},      {"BE40", 13.25f, aircraft_kind::kJets},
    {"BE55", 11.53f, aircraft_kind::kProps},      {"BE58", 11.53f, aircraft_kind::kProps},
    {"BE76", 11.58f, aircraft_kind::kProps},      {"BE9L", 15.32f, aircraft_kind::kTurboprops},
    {"BN2P", 14.94f, aircraft_kind::kProps},      {"C130", 40.41f, aircraft_kind::kTurboprops},
    {"C150", 10.17f, aircraft_kind::kProps},      {"C152", 10.17f, aircraft_kind::kProps},
    {"C162", 9.14f, aircraft_kind::kProps},       {"C17", 51.75f, aircraft_kind::kHeavy},
    {"C170", 10.97f, aircraft_kind::kProps},      {"C172", 11.00f, aircraft_kind::kProps},
    {"C182", 10.97f, aircraft_kind::kProps},      {"C185", 10.92f, aircraft_kind::kProps},
    {"C206", 10.97f, aircraft_kind::kProps},      {"C208", 15.88f, aircraft_kind::kTurboprops},
    {"C210", 11.20f, aircraft_kind::kProps},      {"C25A", 15.09f, aircraft_kind::kJets},
    {"C25B", 16.26f, aircraft_kind::kJets},       {"C25C", 15.49f, aircraft_kind::kJets},
    {"C310", 11.25f, aircraft_kind::kProps},      {"C337", 11.63f, aircraft_kind::kProps},
    {"C340", 11.62f, aircraft_kind::kProps},      {"C402", 13.45f, aircraft_kind::kProps},
    {"C414", 13.45f, aircraft_kind::kProps},      {"C421", 12.53f, aircraft_kind::kProps},
    {"C441", 15.04f, aircraft_kind::kTurboprops}, {"C510", 13.16f, aircraft_kind::kJets},
    {"C525", 14.26f, aircraft_kind::kJets},       {"C550", 15.91f, aircraft_kind::kJets},
    {"C560", 15.91f, aircraft_kind::kJets},       {"C56X", 17.17f, aircraft_kind::kJets},
    {"C5M", 67.89f, aircraft_kind::kHeavy},       {"C650", 16.31f, aircraft_kind::kJets},
    {"C680", 19.24f, aircraft_kind::kJets},       {"C68A", 22.05f, aircraft_kind::kJets},
    {"C700", 20.97f, aircraft_kind::kJets},       {"C750", 19.38f, aircraft_kind::kJets},
    {"C919", 35.80f, aircraft_kind::kJets},       {"CL30", 19.46f, aircraft_kind::kJets},
    {"CL35", 21.00f, aircraft_kind::kJets},       {"CL60", 19.61f, aircraft_kind::kJets},
    {"CONC", 25.60f, aircraft_kind::kHeavy},      {"CONI", 37.49f, aircraft_kind::kProps},
    {"CRJ1", 21.21f, aircraft_kind::kJets},       {"CRJ2", 21.21f, aircraft_kind::kJets},
    {"CRJ7", 23.24f, aircraft_kind::kJets},       {"CRJ9", 24.85f, aircraft_kind::kJets},
    {"CRJX", 26.18f, aircraft_kind::kJets},       {"D228", 16.97f, aircraft_kind::kTurboprops},
    {"D328", 20.98f, aircraft_kind::kTurboprops}, {"DA40", 11.94f, aircraft_kind::kProps},
    {"DA42", 13.42f, aircraft_kind::kProps},      {"DA62", 14.55f, aircraft_kind::kProps},
    {"DC10", 50.40f, aircraft_kind::kHeavy},      {"DC3", 29.00f, aircraft_kind::kProps},
    {"DC6", 35.81f, aircraft_kind::kProps},       {"DC86", 45.23f, aircraft_kind::kHeavy},
    {"DC93", 28.47f, aircraft_kind::kJets},       {"DH8A", 25.91f, aircraft_kind::kTurboprops},
    {"DH8B", 25.91f, aircraft_kind::kTurboprops}, {"DH8C", 27.43f, aircraft_kind::kTurboprops},
    {"DH8D", 28.42f, aircraft_kind::kTurboprops}, {"DHC2", 14.64f, aircraft_kind::kProps},
    {"DHC3", 17.69f, aircraft_kind::kProps},      {"DHC6", 19.81f, aircraft_kind::kTurboprops},
    {"DHC7", 28.35f, aircraft_kind::kTurboprops}, {"DV20", 10.87f, aircraft_kind::kProps},
    {"E120", 19.78f, aircraft_kind::kTurboprops}, {"E135", 20.04f, aircraft_kind::kJets},
    {"E145", 20.04f, aircraft_kind::kJets},       {"E170", 26.00f, aircraft_kind::kJets},
    {"E175", 26.00f, aircraft_kind::kJets},       {"E190", 28.72f, aircraft_kind::kJets},
    {"E195", 28.72f, aircraft_kind::kJets},       {"E290", 33.72f, aircraft_kind::kJets},
    {"E295", 35.12f, aircraft_kind::kJets},       {"E35L", 21.17f, aircraft_kind::kJets},
    {"E50P", 12.30f, aircraft_kind::kJets},       {"E545", 20.25f, aircraft_kind::kJets},
    {"E550", 20.25f, aircraft_kind::kJets},       {"E55P", 16.20f, aircraft_kind::kJets},
    {"EA50", 11.58f, aircraft_kind::kJets},       {"EC30", 10.69f, aircraft_kind::kHelos},
    {"EC35", 10.20f, aircraft_kind::kHelos},      {"EC45", 11.00f, aircraft_kind::kHelos},
    {"EVOT", 11.58f, aircraft_kind::kTurboprops}, {"F100", 28.08f, aircraft_kind::kJets},
    {"F14", 19.55f, aircraft_kind::kFighters},    {"F16", 9.96f, aircraft_kind::kFighters},
    {"F18", 12.31f, aircraft_kind::kFighters},    {"F22", 13.56f, aircraft_kind::kFighters},
    {"F28", 25.07f, aircraft_kind::kJets},        {"F2TH", 21.38f, aircraft_kind::kJets},
    {"F35", 10.70f, aircraft_kind::kFighters},    {"F4", 11.71f, aircraft_kind::kFighters},
    {"F50", 29.00f, aircraft_kind::kTurboprops},  {"F70", 28.08f, aircraft_kind::kJets},
    {"F900", 19.33f, aircraft_kind::kJets},       {"FA10", 13.08f, aircraft_kind::kJets},
    {"FA20", 16.32f, aircraft_kind::kJets},       {"FA50", 18.86f, aircraft_kind::kJets},
    {"FA7X", 26.21f, aircraft_kind::kJets},       {"FA8X", 26.29f, aircraft_kind::kJets},
    {"G280", 19.20f, aircraft_kind::kJets},       {"GL5T", 28.65f, aircraft_kind::kJets},
    {"GL7T", 31.70f, aircraft_kind::kJets},       {"GLEX", 28.65f, aircraft_kind::kJets},
    {"GLF4", 23.72f, aircraft_kind::kJets},       {"GLF5", 28.50f, aircraft_kind::kJets},
    {"GLF6", 30.36f, aircraft_kind::kJets},       {"H25B", 15.66f, aircraft_kind::kJets},
    {"H60", 16.36f, aircraft_kind::kHelos},       {"HDJT", 12.12f, aircraft_kind::kJets},
    {"IL62", 43.20f, aircraft_kind::kHeavy},      {"IL76", 50.50f, aircraft_kind::kHeavy},
    {"IL96", 57.66f, aircraft_kind::kHeavy},      {"J3", 10.74f, aircraft_kind::kProps},
    {"J328", 20.98f, aircraft_kind::kJets},       {"JS31", 15.85f, aircraft_kind::kTurboprops},
    {"JS32", 15.85f, aircraft_kind::kTurboprops}, {"JS41", 18.29f, aircraft_kind::kTurboprops},
    {"K35R", 39.88f, aircraft_kind::kHeavy},      {"KODI", 13.72f, aircraft_kind::kTurboprops},
    {"L101", 47.35f, aircraft_kind::kHeavy},      {"L410", 19.98f, aircraft_kind::kTurboprops},
    {"LJ35", 12.04f, aircraft_kind::kJets},       {"LJ45", 14.58f, aircraft_kind::kJets},
    {"LJ60", 13.35f, aircraft_kind::kJets},       {"M20P", 11.00f, aircraft_kind::kProps},
    {"M20T", 11.00f, aircraft_kind::kProps},      {"MD11", 51.97f, aircraft_kind::kHeavy},
    {"MD81", 32.87f, aircraft_kind::kJets},       {"MD82", 32.87f, aircraft_kind::kJets},
    {"MD83", 32.87f, aircraft_kind::kJets},       {"MD87", 32.87f, aircraft_kind::kJets},
    {"MD88", 32.87f, aircraft_kind::kJets},       {"MD90", 32.87f, aircraft_kind::kJets},
    {"P28A", 10.67f, aircraft_kind::kProps},      {"P28B", 10.67f, aircraft_kind::kProps},
    {"P28R", 10.67f, aircraft_kind::kProps},      {"P32R", 11.02f, aircraft_kind::kProps},
    {"P46T", 13.11f, aircraft_kind::kTurboprops}, {"P51", 11.28f, aircraft_kind::kProps},
    {"PA18", 10.73f, aircraft_kind::kProps},      {"PA24", 10.97f, aircraft_kind::kProps},
    {"PA28", 10.67f, aircraft_kind::kProps},      {"PA31", 12.40f, aircraft_kind::kProps},
    {"PA32", 11.02f, aircraft_kind::kProps},      {"PA34", 11.85f, aircraft_kind::kProps},
    {"PA38", 10.36f, aircraft_kind::kProps},      {"PA44", 11.77f, aircraft_kind::kProps},
    {"PA46", 13.11f, aircraft_kind::kProps},      {"PC12", 16.28f, aircraft_kind::kTurboprops},
    {"PC24", 17.00f, aircraft_kind::kJets},       {"PC6T", 15.87f, aircraft_kind::kTurboprops},
    {"PRM1", 13.56f, aircraft_kind::kJets},       {"R22", 7.67f, aircraft_kind::kHelos},
    {"R44", 10.06f, aircraft_kind::kHelos},       {"R66", 10.06f, aircraft_kind::kHelos},
    {"RJ1H", 26.21f, aircraft_kind::kJets},       {"RJ70", 26.21f, aircraft_kind::kJets},
    {"RJ85", 26.21f, aircraft_kind::kJets},       {"RV10", 12.04f, aircraft_kind::kProps},
    {"RV7", 7.67f, aircraft_kind::kProps},        {"S22T", 11.68f, aircraft_kind::kProps},
    {"S76", 13.41f, aircraft_kind::kHelos},       {"S92", 17.17f, aircraft_kind::kHelos},
    {"SB20", 24.76f, aircraft_kind::kTurboprops}, {"SF34", 21.44f, aircraft_kind::kTurboprops},
    {"SF50", 11.79f, aircraft_kind::kJets},       {"SPIT", 11.23f, aircraft_kind::kProps},
    {"SR20", 11.68f, aircraft_kind::kProps},      {"SR22", 11.68f, aircraft_kind::kProps},
    {"SU95", 27.80f, aircraft_kind::kJets},       {"SW4", 17.37f, aircraft_kind::kTurboprops},
    {"T134", 29.01f, aircraft_kind::kJets},       {"T154", 37.55f, aircraft_kind::kJets},
    {"T204", 42.00f, aircraft_kind::kJets},       {"TBM7", 12.83f, aircraft_kind::kTurboprops},
    {"TBM8", 12.83f, aircraft_kind::kTurboprops}, {"TBM9", 12.83f, aircraft_kind::kTurboprops},
    {"YK42", 34.88f, aircraft_kind::kJets},
};

// Shared by the compile-time check and the lookup, so that both mean the same order. It compares
// bytes: digits come before letters (A306, A30B), and a designator comes before a longer one that
// begins with it (C17, C170). It is constexpr because the static_assert below calls it.
constexpr bool ByIcao(const AircraftType& a, const AircraftType& b) { return a.icao < b.icao; }
// A row in the wrong place would make the binary search miss types that are in the table, so a
// misplaced row stops the build. is_sorted alone accepts equal neighbours, hence the second test:
// of two rows with one designator, the lookup would only ever reach the first.
static_assert(std::is_sorted(std::begin(kTypes), std::end(kTypes), ByIcao) &&
                  std::adjacent_find(std::begin(kTypes), std::end(kTypes),
                                     [](const AircraftType& a, const AircraftType& b) {
                                         // Comparing neighbours is enough to find every duplicate,
                                         // because in a sorted table equal designators stand side
                                         // by side.
                                         return a.icao == b.icao;
                                     }) == std::end(kTypes),
              "kTypes must be sorted by designator, each once");

// The wingspans from which each class begins: 'A' below the first.
constexpr std::array<float, 6> kClassSpans = {15.0f, 24.0f, 36.0f, 52.0f, 65.0f, 80.0f};

}  // namespace

// The letters follow each other without gaps, which other code counts on: StandTakes compares them
// with <, and ClassExcess subtracts them, so that an 'E' stand lies 2 above a 'C' aircraft.
char WidthClassOf(float wingspan_m) {
    // Finds the first limit strictly greater than the span, so a span exactly on a limit belongs
    // to the class that begins there: 34.10 stops at 36 (index 2, 'C'), while 36.0 passes it and
    // stops at 52 (index 3, 'D').
    auto above = std::upper_bound(kClassSpans.begin(), kClassSpans.end(), wingspan_m);
    // The end means 80 m or more, for which there is no letter. The second test is for negative
    // spans, which would otherwise stop at the first limit and come out as 'A'. Written as a
    // negated >=, it is also true for a NaN.
    if (above == kClassSpans.end() || !(wingspan_m >= 0.0f)) return 0;
    // The index of the limit found is the class's distance from 'A': 79.75 stops at 80, index 5,
    // and gives 'F'.
    return static_cast<char>('A' + (above - kClassSpans.begin()));
}

// The result holds plain values and keeps no reference to the caller's text. Case matters: "b738"
// sorts after the last row and is not found.
AircraftSize AircraftSizeOf(std::string_view icao) {
    // Without a blank, find returns npos and substr keeps the whole text. Text that is empty or
    // starts with a blank becomes an empty designator, which matches no row.
    icao = icao.substr(0, icao.find(' '));
    // Gives the first row whose designator is not less than the one sought. The probe's span and
    // kind are mere fillers, as ByIcao reads the designator only.
    auto it =
        std::lower_bound(std::begin(kTypes), std::end(kTypes), AircraftType{icao, 0, 0}, ByIcao);
    // The search also stops at a row when there is no match: "B73" lands on B732, so equality must
    // be tested, and the end ruled out first, before the row is read. The empty result has both
    // fields 0, which StandTakes takes as no limit, so an unknown type is not kept from any stand.
    if (it == std::end(kTypes) || it->icao != icao) return {};
    // For "B738" the span 34.32 gives 'C', returned with the kind jets.
    return {WidthClassOf(it->wingspan_m), it->kind};
}
