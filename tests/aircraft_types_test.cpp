// The aircraft type table and whether a stand takes an aircraft.
#include <gtest/gtest.h>

#include <cmath>

#include "aircraft_types.h"

namespace {

TEST(AircraftTypes, WidthClassBeginsAtEachWingspanLimit) {
    // Each class is tested at its lower limit, and 15, 24 and 80 m also just below: 14.99 is still
    // A, 15 is B. From 80 m up there is no class, shown as 0. NaN compares false with every limit,
    // so its row makes sure it gets no letter either.
    struct {
        float span;
        char width_class;
    } cases[] = {{0.0f, 'A'},   {14.99f, 'A'}, {15.0f, 'B'}, {23.99f, 'B'},
                 {24.0f, 'C'},  {36.0f, 'D'},  {52.0f, 'E'}, {65.0f, 'F'},
                 {79.99f, 'F'}, {80.0f, 0},    {-1.0f, 0},   {std::nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(WidthClassOf(c.span), c.width_class);
    }
}

// The typical types of each class, and designators the table does not know.
TEST(AircraftTypes, KnowsTheCommonTypes) {
    using namespace aircraft_kind;
    // Class and kind are independent: CRJ2 and CRJ9 are both jets but B and C, while B752 and B763
    // share class D and differ in kind. The last rows fix how a designator is matched: a trailing
    // blank is ignored, but a leading blank, lower case, or a missing or extra character finds
    // nothing.
    struct {
        const char* icao;
        char width_class;
        std::uint8_t kind;
    } cases[] = {
        {"C172", 'A', kProps},
        {"SR22", 'A', kProps},
        {"PA28", 'A', kProps},
        {"CRJ2", 'B', kJets},
        {"E145", 'B', kJets},
        {"BE20", 'B', kTurboprops},
        {"C208", 'B', kTurboprops},
        {"A320", 'C', kJets},
        {"B738", 'C', kJets},
        {"E190", 'C', kJets},
        {"CRJ9", 'C', kJets},
        {"AT76", 'C', kTurboprops},
        {"B752", 'D', kJets},
        {"B763", 'D', kHeavy},
        {"A310", 'D', kHeavy},
        {"A333", 'E', kHeavy},
        {"A359", 'E', kHeavy},
        {"B77W", 'E', kHeavy},
        {"B788", 'E', kHeavy},
        {"A388", 'F', kHeavy},
        {"B748", 'F', kHeavy},
        {"EC35", 'A', kHelos},
        {"F16", 'A', kFighters},
        {"F16 ", 'A', kFighters},
        {"ZZZZ", 0, 0},
        {"", 0, 0},
        {"a320", 0, 0},
        {" 320", 0, 0},
        {"A32", 0, 0},
        {"A3200", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icao);
        AircraftSize size = AircraftSizeOf(c.icao);
        EXPECT_EQ(size.width_class, c.width_class);
        EXPECT_EQ(size.kind, c.kind);
    }
}

TEST(AircraftTypes, AStandTakesAnAircraftNoWiderThanItsClassOfAKindItNames) {
    using namespace aircraft_kind;
    // `unknown` has class 0 and kind 0, the same values the table gives for a designator it lacks.
    const AircraftSize a320{'C', kJets}, b77w{'E', kHeavy}, unknown{};
    // Width and kind must both pass, and a 0 on the stand lifts only its own limit. The class C
    // stand names heavies, so the B77W is refused there for its class E alone; the stand with no
    // class still refuses it, because its kinds name only jets. An aircraft of unknown size passes
    // even a class A stand for props.
    struct {
        const char* what;
        char width_class;
        std::uint8_t kinds;
        AircraftSize aircraft;
        bool takes;
    } cases[] = {
        {"its own class", 'C', kJets, a320, true},
        {"a wider stand", 'E', kHeavy | kJets, a320, true},
        {"a narrower stand", 'C', kHeavy | kJets, b77w, false},
        {"kinds without the aircraft's", 'F', kJets | kTurboprops, b77w, false},
        {"kinds without the aircraft's, for a smaller one", 'F', kHeavy, a320, false},
        {"no class given", 0, kJets, b77w, false},
        {"no class and no kinds given", 0, 0, b77w, true},
        {"no kinds given", 'E', 0, b77w, true},
        {"an aircraft of unknown size", 'A', kProps, unknown, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the two fields under test are set; the rest of the stand keeps its defaults.
        AptStand stand;
        stand.width_class = c.width_class;
        stand.kinds = c.kinds;
        EXPECT_EQ(StandTakes(stand, c.aircraft), c.takes);
    }
}

}  // namespace
