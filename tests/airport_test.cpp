// Stands and their DGS objects, the marshaller, the runtime airport and the stand selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "XPLMGraphics.h"
#include "aircraft_types.h"
#include "airport.h"
#include "airport_testing.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

using T = AirportTestAccess;

// The test airport's stands: A1 (a VDGS) at the local origin, B1 (a marshaller) 71 m east.
constexpr double kLat = TestAirport::kLat, kLon = TestAirport::kA1Lon;
constexpr double kB1Lon = TestAirport::kB1Lon;

class AirportTest : public LinkedPluginTest {
  protected:
    void SetUp() override {
        LinkedPluginTest::SetUp();
        UseTestAirport();
    }

    std::unique_ptr<Airport> Load() {
        auto a = Airport::LoadAirport("XTST");
        EXPECT_NE(a, nullptr);
        return a;
    }

    static std::vector<float> Values(XPLMInstanceRef inst) {
        const sim::Instance* i = sim::FindInstance(inst);
        return i ? i->values : std::vector<float>{};
    }

    // The local position of a point `north` metres north of (lat, lon).
    static void Local(double lat, double lon, double north, double& x, double& z) {
        double y;
        XPLMWorldToLocal(lat + north / 111120.0, lon, 0, &x, &y, &z);
    }
};

TEST_F(AirportTest, StandsTakeTheirKindFromTheirJetway) {
    auto a = Load();
    const Stand& a1 = a->stand(0);
    const Stand& b1 = a->stand(1);

    EXPECT_EQ(a1.dgs_type(), kVDGS);
    ASSERT_NE(T::vdgs_inst(a1), nullptr);
    const sim::Instance* post = sim::FindInstance(T::vdgs_inst(a1));
    EXPECT_EQ(post->datarefs,
              std::vector<std::string>(dgs_dlist_dr, dgs_dlist_dr + kDgsValueCount));
    EXPECT_EQ(post->values, std::vector<float>(11, 0.0f));  // dark
    double x, z;
    Local(kLat, kLon, 15.0, x, z);  // 15 m ahead of the stop position
    EXPECT_NEAR(post->position.x, x, 0.01);
    EXPECT_NEAR(post->position.z, z, 0.01);
    EXPECT_EQ(post->position.heading, 0.0f);

    EXPECT_EQ(b1.dgs_type(), kMarshaller);
    EXPECT_EQ(T::vdgs_inst(b1), nullptr);
    EXPECT_EQ(b1.dgs_dist(), 25.0f);
    EXPECT_EQ(sim::Instances().size(), 1u);

    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Stand::SetDgsType: Stand 'A1', type: -1, new_type: 2",
                             "Deactivate stand: 'A1'",
                             "Stand 'A1', is_wet: 0, type: 1, dgs_dist: 15.0 constructed",
                             "Stand::SetDgsType: Stand 'B1', type: -1, new_type: 2",
                             "Stand 'B1', is_wet: 0, type: 0, dgs_dist: 25.0 constructed",
                         }));
}

// At an oblique heading both axes mix east and south, so a wrong sign on either shows.
// 36.87 and 233.13 degrees have sine and cosine of 3/5 and 4/5 (0.6, 0.8 and -0.8, -0.6),
// which keeps the offsets below hand-worked and exact.
TEST_F(AirportTest, TheFrameAndThePostTurnWithTheStand) {
    struct {
        float hdgt;
        float post_east, post_south;    // the post 15 m ahead of the stop
        float east, south, plane_hdgt;  // the aircraft, from the stop
        float x, plane_dist, local_hdgt;
    } cases[] = {
        // Ahead is (0.6, -0.8) east/south, right (0.8, 0.6): 5 m right and 50 m before the
        // stop is 4 - 30 east, 3 + 40 south.
        {36.87f, 9, -12, -26, 43, 350, 5, 50, -46.87f},
        // Ahead is (-0.8, 0.6), right (-0.6, -0.8): 3 m left and 2 m past the stop is
        // 1.8 - 1.6 east, 2.4 + 1.2 south.
        {233.13f, -12, 9, 0.2f, 3.6f, 240, -3, -2, 6.87f},
    };
    double x, z;
    Local(kLat, kLon, 0, x, z);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hdgt);
        const AptStand as{"R1", kLon, kLat, c.hdgt};
        Stand s(as, 0.0f, kVDGS, 15.0f);
        const sim::Instance* post = sim::FindInstance(T::vdgs_inst(s));
        ASSERT_NE(post, nullptr);
        EXPECT_NEAR(post->position.x, x + c.post_east, 0.01);
        EXPECT_NEAR(post->position.z, z + c.post_south, 0.01);
        EXPECT_EQ(post->position.heading, c.hdgt);

        const StandFrame f = s.Frame(float(x) + c.east, float(z) + c.south, c.plane_hdgt);
        EXPECT_NEAR(f.x, c.x, 0.01);
        EXPECT_NEAR(f.plane_dist, c.plane_dist, 0.01);
        EXPECT_NEAR(f.local_hdgt, c.local_hdgt, 0.01);
    }
}

TEST_F(AirportTest, AStandOverWaterIsWet) {
    double x, z;
    Local(kLat, kLon, 0, x, z);
    sim::AddWater(float(x) - 1, float(z) - 1, float(x) + 1, float(z) + 1);
    auto a = Load();
    EXPECT_TRUE(a->stand(0).is_wet());
    EXPECT_FALSE(a->stand(1).is_wet());
}

TEST_F(AirportTest, SetDgsTypeSwitchesThePostAndTheMarshaller) {
    auto a = Load();
    Stand& a1 = T::stand(*a, 0);
    Stand& b1 = T::stand(*a, 1);
    XPLMInstanceRef post = T::vdgs_inst(a1);
    TakeLog();

    a1.SetDgsType(kVDGS);
    a1.SetDgsType(kAutomatic);
    EXPECT_EQ(T::vdgs_inst(a1), post);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Stand::SetDgsType: Stand 'A1', type: 1, new_type: 1",
                             "Stand::SetDgsType: Stand 'A1', type: 1, new_type: 2",
                         }));

    marshaller = std::make_unique<Marshaller>();
    b1.CycleDgsType();  // a stand turning VDGS takes the marshaller away
    EXPECT_EQ(marshaller, nullptr);
    EXPECT_EQ(b1.dgs_type(), kVDGS);
    EXPECT_EQ(Values(T::vdgs_inst(b1)), std::vector<float>(11, 0.0f));

    a1.CycleDgsType();
    EXPECT_EQ(a1.dgs_type(), kMarshaller);
    EXPECT_EQ(T::vdgs_inst(a1), nullptr);
    EXPECT_EQ(sim::FindInstance(post), nullptr);
    a1.Deactivate();  // nothing to darken on a marshaller stand
    EXPECT_EQ(TakeLog().back(), "Stand::SetDgsType: Stand 'A1', type: 1, new_type: 0");
}

TEST_F(AirportTest, MoveCloserStepsDownAndWrapsToTheFarEnd) {
    struct {
        int type;
        float start;
        std::vector<float> sequence;
    } cases[] = {
        {kVDGS,
         25.0f,
         {22.5f, 20.25f, 18.23f, 16.40f, 14.76f, 13.29f, 11.96f, 10.76f, 9.69f, 8.69f, 30.0f, 27.0f,
          24.3f}},
        {kVDGS, 9.0f, {8.0f, 30.0f}},
        {kMarshaller, 25.0f, {22.5f, 20.25f}},
    };
    const AptStand& a1 = AptAirport::LookupAirport("XTST")->stands[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Stand s(a1, 0.0f, c.type, c.start);
        for (float expected : c.sequence) {
            s.DgsMoveCloser();
            EXPECT_NEAR(s.dgs_dist(), expected, 0.005);
            EXPECT_EQ(T::marshaller_max_dist(s), s.dgs_dist());
        }
        char last[64];
        std::snprintf(last, sizeof last, "stand' 'A1', new dgs_dist: %0.1f", c.sequence.back());
        EXPECT_EQ(TakeLog().back(), last);
    }
}

TEST_F(AirportTest, MarshallerStandsWithinSightOfThePilot) {
    struct {
        float pe_agl;
        float dist;
        const char* line;
    } cases[] = {
        {1.5f, 8.0f, "setting Marshaller PE distance, pe_agl: 1.50, dist: 8.0"},
        {3.0f, 12.9f, "setting Marshaller PE distance, pe_agl: 3.00, dist: 12.9"},
        {5.0f, 21.5f, "setting Marshaller PE distance, pe_agl: 5.00, dist: 21.5"},
        {7.0f, 25.0f,
         "setting Marshaller PE distance, pe_agl: 7.00, dist: 30.0"},  // capped by its 25 m
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pe_agl);
        marshaller_pe_dist_updated = false;
        marshaller_pe_dist = 25.0f;
        plane.pe_y_0_valid = true;
        plane.pe_y_0 = c.pe_agl - 2.0f;  // the eye is pe_y_0 above the aircraft's 2 m
        sim::SetFieldElevation(100.0f);
        sim::SetFloat("sim/flightmodel/position/local_y", 102.0f);
        auto a = Load();
        EXPECT_NEAR(a->stand(1).dgs_dist(), c.dist, 0.01);
        // The configured distance stays on record.
        EXPECT_EQ(T::marshaller_max_dist(a->stand(1)), 25.0f);
        std::vector<std::string> log = TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), c.line), 1);
    }
    // Worked out once per reset: a second marshaller stand uses the same cap, and a
    // marshaller stand turned VDGS keeps its capped distance.
    marshaller_pe_dist_updated = false;
    plane.pe_y_0 = 1.0f;  // 3 m above the terrain
    auto first = Load();
    TakeLog();
    auto second = Load();
    EXPECT_EQ(LinesStartingWith(TakeLog(), "setting Marshaller PE"), std::vector<std::string>{});
    EXPECT_NEAR(second->stand(1).dgs_dist(), 12.9f, 0.01);
    T::stand(*second, 1).CycleDgsType();
    EXPECT_NEAR(second->stand(1).dgs_dist(), 12.9f, 0.01);
}

TEST_F(AirportTest, WithoutAPilotEyeTheMarshallerStaysWithin25Metres) {
    plane.pe_y_0_valid = false;
    auto a = Load();
    EXPECT_EQ(marshaller_pe_dist, 25.0f);
    EXPECT_FALSE(marshaller_pe_dist_updated);
}

TEST_F(AirportTest, PostShowsTheTypeOrSlowAndABrightnessForTheLight) {
    auto a = Load();
    Stand& a1 = T::stand(*a, 0);
    plane.icao = "A321";
    struct {
        float lights;
        bool show_icao, slow;
        std::vector<float> values;
    } cases[] = {
        {0.0f, true, false, {1, 2, 3, -1.5f, 7.25f, 65, 51, 50, 49, 1.0f, 0}},
        {0.5f, false, false, {1, 2, 3, -1.5f, 7.25f, 0, 0, 0, 0, 0.3697f, 0}},
        {1.0f, false, false, {1, 2, 3, -1.5f, 7.25f, 0, 0, 0, 0, 0.025f, 0}},
        {0.0f, true, true, {1, 2, 3, -1.5f, 7.25f, 65, 51, 50, 49, 1.0f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lights);
        sim::SetFloat("sim/graphics/scenery/percent_lights_on", c.lights);
        a1.SetState(DgsStatus::kGuiding, DgsTrack::kFinal, DgsLr::kLeft, -1.5f, 7.25f, c.show_icao,
                    c.slow);
        std::vector<float> values = Values(T::vdgs_inst(a1));
        ASSERT_EQ(values.size(), 11u);
        for (int i = 0; i < 11; ++i) EXPECT_NEAR(values[i], c.values[i], 0.0005) << i;
    }
}

TEST_F(AirportTest, MarshallerShowsNoAzimuthTypeOrBrightness) {
    Marshaller m;
    XPLMDrawInfo_t at{28, 1, 2, 3, 0, 90, 0};
    m.SetPos(at, DgsStatus::kGuiding, DgsTrack::kFinal, DgsLr::kLeft, 4.5f, false);
    std::vector<const sim::Instance*> live = sim::Instances();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->values, (std::vector<float>{1, 2, 3, 0, 4.5f, 0, 0, 0, 0, 0, 0}));
    m.SetPos(at, DgsStatus::kGuiding, DgsTrack::kFinal, DgsLr::kLeft, 4.5f, true);
    EXPECT_EQ(live[0]->values, (std::vector<float>{1, 2, 3, 0, 4.5f, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(live[0]->position.heading, 90.0f);
    EXPECT_TRUE(live[0]->object_path.ends_with("Marshaller.obj"));
}

TEST_F(AirportTest, UnknownAirportsAreNotLoaded) {
    EXPECT_EQ(Airport::LoadAirport("XXXX"), nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"sorry, 'XXXX' is not an Ulvaron airport"});
}

TEST_F(AirportTest, UserChangesNeedAnActiveStand) {
    auto a = Load();
    a->CycleDgsType();
    a->DgsMoveCloser();
    a->SetDgsType(kMarshaller);
    EXPECT_FALSE(T::user_cfg_changed(*a));
    EXPECT_EQ(a->stand(0).dgs_type(), kVDGS);
    EXPECT_EQ(a->GetDgsType(), kMarshaller);  // neither selected nor active

    a->SetSelectedStand(0);
    EXPECT_EQ(a->GetDgsType(), kVDGS);
    a->ResetState(Airport::ACTIVE);
    a->FindNearestStand();
    EXPECT_EQ(T::active_stand(*a), 0);
    a->CycleDgsType();
    EXPECT_TRUE(T::user_cfg_changed(*a));
    EXPECT_EQ(a->GetStand(0), std::make_tuple(kMarshaller, std::string("A1")));
}

TEST_F(AirportTest, ResetStateDarkensTheServedStandAndDropsTheMarshaller) {
    auto a = Load();
    a->ResetState(Airport::ACTIVE);
    a->SetSelectedStand(1);
    a->FindNearestStand();
    EXPECT_EQ(a->state(), Airport::ENGAGED);
    marshaller = std::make_unique<Marshaller>();
    TakeLog();

    a->SetSelectedStand(1);  // the same choice: nothing happens
    EXPECT_EQ(a->state(), Airport::ENGAGED);
    a->SetSelectedStand(0);  // another one stops the docking
    EXPECT_EQ(a->state(), Airport::ACTIVE);
    EXPECT_EQ(T::active_stand(*a), -1);
    EXPECT_EQ(marshaller, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"setting state to ACTIVE",
                                                   "update_ui: widget is not visible"}));
    EXPECT_EQ(T::selected_stand(*a), 0);

    a->ResetState(Airport::INACTIVE);
    EXPECT_EQ(T::selected_stand(*a), -1);
}

TEST_F(AirportTest, DroppingTheAirportRemovesPostsAndMarshaller) {
    auto a = Load();
    marshaller = std::make_unique<Marshaller>();
    EXPECT_EQ(sim::Instances().size(), 2u);
    TakeLog();
    a.reset();
    EXPECT_TRUE(sim::Instances().empty());
    EXPECT_EQ(marshaller, nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Airport 'XTST' destructed"});
}

// Stand selection on an open apron: stands given in metres north and east of 50N 8E.
class StandSelection : public AirportTest {
  protected:
    struct At {
        const char* name;
        double north, east;
        float hdgt;
        char width_class = 0;  // with a 1301 row of this class
        const char* kinds = "jets";
    };

    std::unique_ptr<Airport> Apron(const std::vector<At>& stands) {
        std::string apt = "1 0 0 0 XSEL S\n54 1 T\n";
        for (const At& s : stands) {
            char row[200];
            std::snprintf(
                row, sizeof row, "1300 %.9f %.9f %.2f gate %s %s\n", kLat + s.north / 111120.0,
                kLon + s.east / (111120.0 * std::cos(kLat * 0.017453292)), s.hdgt, s.kinds, s.name);
            apt += row;
            if (s.width_class) apt += std::string("1301 ") + s.width_class + " airline\n";
        }
        Airports(apt);
        return Airport::LoadAirport("XSEL");
    }

    // Stand O1 at the origin facing north and `neighbour`; the aircraft on O1's line 50 m out
    // got O1, and the docking is in `state`.
    std::unique_ptr<Airport> GuidedToO1(const At& neighbour, Airport::state_t state) {
        auto a = Apron({{"O1", 0, 0, 0}, neighbour});
        if (!a) return a;
        a->ResetState(Airport::ACTIVE);
        PlaceAircraft(kLat, kLon, 0, 0, 50);
        if (Chosen(*a) != "O1") return nullptr;
        T::set_state(*a, state);
        return a;
    }

    // The stand the search makes active, "-" for none.
    static std::string Chosen(Airport& a) {
        a.FindNearestStand();
        int i = T::active_stand(a);
        return i < 0 ? "-" : std::get<1>(a.GetStand(i));
    }
};

TEST_F(StandSelection, TakesTheBestStandAheadOfTheNoseWheel) {
    const std::vector<At> one = {{"A1", 0, 0, 0}};
    struct {
        const char* what;
        std::vector<At> stands;
        float lateral, nose_dist, local_hdgt;
        const char* chosen;
    } cases[] = {
        {"straight ahead", one, 0, 50, 0, "A1"},
        {"heading 90 degrees off is still a candidate", one, 0, 20, 90, "A1"},
        {"heading 95 degrees off is not", one, 0, 20, 95, "-"},
        {"150 m out", one, 0, 150, 0, "A1"},
        {"156 m out is too far", one, 0, 156, 0, "-"},
        {"the nose wheel 3 m past the stop", one, 0, -3, 0, "A1"},
        {"5 m past is too far past", one, 0, -5, 0, "-"},
        {"within 10 m the cone does not apply", one, 20, 8, 0, "A1"},
        {"beyond 10 m a stand 68 degrees aside is not", one, 30, 12, 0, "-"},
        {"well right of the line, the stop far to the left", one, 30, 40, 40, "-"},
        {"well left of the line, the stop far to the right", one, -30, 40, -40, "-"},
        {"20 m ahead and 5 m aside loses to 25 m straight ahead",
         {{"S1", 20, 5, 0}, {"S2", 25, 0, 0}},
         0,
         0,
         0,
         "S2"},
        {"0.6 m off its own line 117 m out, "
         "a parallel neighbour 5.3 m aside and 3.7 m nearer loses",
         {{"P1", 117, -0.6, 0}, {"P2", 113.3, 4.7, 0}},
         0,
         0,
         0,
         "P1"},
        {"equal scores: the first by name", {{"T2", 30, 0, 0}, {"T1", 30, 0, 0}}, 0, 0, 0, "T1"},
        // Two stands one behind the other on a line 10 m right of the nose wheel: the nearer's
        // display sees it 20 degrees or more off, the farther's within its window.
        {"of two stands on one line, the nearer loses where its display cannot see the aircraft",
         {{"W1", 15, 10, 0}, {"W2", 75, 10, 0}},
         0,
         0,
         0,
         "W2"},
        {"3 m off that line, the nearer sees it and wins",
         {{"W1", 15, 3, 0}, {"W2", 75, 3, 0}},
         0,
         0,
         0,
         "W1"},
        {"a stand facing away is passed over",
         {{"R1", 20, 0, 180}, {"R2", 60, 0, 0}},
         0,
         0,
         0,
         "R2"},
        // Turned 36.87 degrees, ahead is (0.8, 0.6) north/east and right (-0.6, 0.8). L1's stop
        // is 40 m ahead of the nose wheel on a line through it; L2's is 30 m ahead and 4 m right,
        // the wheel 4 m off L2's line (score 50 against 40).
        {"of two stands at an oblique heading, the one whose line runs through the nose wheel",
         {{"L1", 32, 24, 36.87f}, {"L2", 21.6, 21.2, 36.87f}},
         0,
         0,
         0,
         "L1"},
        {"on the line of a stand turned 233.13 degrees, heading 30 degrees left of it",
         {{"A1", 0, 0, 233.13f}},
         0,
         50,
         -30,
         "A1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Apron(c.stands);
        ASSERT_NE(a, nullptr);
        a->ResetState(Airport::ACTIVE);
        // Distances in the cases with several stands are from the aircraft at the origin.
        if (c.stands.size() == 1)
            PlaceAircraft(kLat, kLon, c.stands[0].hdgt, c.lateral, c.nose_dist, c.local_hdgt);
        else
            PlaceAircraft(kLat, kLon, 0, 0, 0);
        EXPECT_EQ(Chosen(*a), c.chosen);
        EXPECT_EQ(a->state(), c.chosen[0] == '-' ? Airport::ACTIVE : Airport::ENGAGED);
    }
}

TEST_F(StandSelection, WhileGuidingOnlyAStandAlongTheHeadingTakesOver) {
    // Own stand O1 at the origin facing north; the aircraft starts on its line 50 m out and
    // gets it, then moves (nose wheel metres east and south of O1's stop, heading) and the
    // search runs again in `state`.
    struct {
        const char* what;
        At neighbour;
        Airport::state_t state;
        float east, south, hdgt;
        const char* chosen;
    } cases[] = {
        // The neighbour 35 degrees off, its line through the nose wheel 20 m before its stop.
        {"an angled neighbour does not take a tracked docking over",
         {"N1", -13.62, 11.47, 35},
         Airport::TRACK,
         0,
         30,
         0,
         "O1"},
        {"nor a parked one", {"N1", -13.62, 11.47, 35}, Airport::PARKED, 0, 30, 0, "O1"},
        {"before the guidance it still does",
         {"N1", -13.62, 11.47, 35},
         Airport::ENGAGED,
         0,
         30,
         0,
         "N1"},
        {"a parallel neighbour whose line the aircraft is on does",
         {"P1", 0, 6, 0},
         Airport::TRACK,
         6,
         30,
         0,
         "P1"},
        // 25 degrees off, its line through the nose wheel 20 m before its stop: more than 10
        // degrees further off than the own stand while the aircraft is lined up with it.
        {"a neighbour 25 degrees off does not take over from a lined-up docking",
         {"N2", -11.87, 8.45, 25},
         Airport::TRACK,
         0,
         30,
         0,
         "O1"},
        {"the aircraft turned toward it, it does",
         {"N2", -11.87, 8.45, 25},
         Airport::TRACK,
         0,
         30,
         20,
         "N2"},
        // The neighbour 20 degrees off the aircraft's heading, its line through the nose wheel
        // 40 m before its stop: it would win if the own stand, 40 degrees off, were dropped.
        {"the own stand beyond 30 degrees is kept",
         {"R1", 17.59, 13.68, 20},
         Airport::TRACK,
         0,
         20,
         40,
         "O1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = GuidedToO1(c.neighbour, c.state);
        ASSERT_NE(a, nullptr);
        PlaceAircraft(kLat, kLon, 0, c.east, c.south, c.hdgt);
        Chosen(*a);  // while guiding, a takeover may need two searches
        EXPECT_EQ(Chosen(*a), c.chosen);
    }
}

// The alternate stands of a big terminal: 233 (class E) between 233L and 233R (class C), their
// stops 3 m apart, all facing north; a search with the aircraft's nose wheel 40 m out.
TEST_F(StandSelection, TakesAStandThatFitsTheAircraftAndOfAlternatesTheNearestInSize) {
    const char* heavy_jets = "heavy|jets";
    const std::vector<At> alternates = {{"233", 0, 0, 0, 'E', heavy_jets},
                                        {"233L", 0, -3, 0, 'C', heavy_jets},
                                        {"233R", 0, 3, 0, 'C', heavy_jets}};
    const std::vector<At> no_classes = {{"233", 0, 0, 0, 0, heavy_jets},
                                        {"233L", 0, -3, 0, 0, heavy_jets},
                                        {"233R", 0, 3, 0, 0, heavy_jets}};
    struct {
        const char* what;
        std::vector<At> stands;
        const char* type;
        float east;  // the nose wheel's, of 233's line
        const char* chosen;
    } cases[] = {
        {"an A320 on 233L's line", alternates, "A320", -3, "233L"},
        {"an A320 on 233R's line", alternates, "A320", 3, "233R"},
        {"an A320 on 233's line: the first class C alternate", alternates, "A320", 0, "233L"},
        {"a B77W on 233L's line: the class C stands are too small", alternates, "B77W", -3, "233"},
        {"a B752 (class D) on 233R's line", alternates, "B752", 3, "233"},
        {"an A388 fits none", alternates, "A388", 0, "-"},
        {"a C172 fits none: no props", alternates, "C172", 0, "-"},
        {"a type the table lacks: the nearest line, as without classes", alternates, "ZZZZ", 0,
         "233"},
        {"no classes in the data", no_classes, "A320", 0, "233"},
        {"no classes in the data, a B77W", no_classes, "B77W", -3, "233L"},
        {"class C stands 10 m aside are no alternates",
         {{"233", 0, 0, 0, 'E', heavy_jets}, {"233L", 0, -10, 0, 'C', heavy_jets}},
         "A320",
         0,
         "233"},
        {"nor a class C stand turned 20 degrees",
         {{"233", 0, 0, 0, 'E', heavy_jets}, {"233L", 0, -1, 20, 'C', heavy_jets}},
         "A320",
         0,
         "233"},
        {"an alternate without a class comes after one with a class",
         {{"233", 0, 0, 0, 'F', heavy_jets},
          {"233L", 0, -3, 0, 0, heavy_jets},
          {"233R", 0, 3, 0, 'E', heavy_jets}},
         "A320",
         0,
         "233R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Apron(c.stands);
        ASSERT_NE(a, nullptr);
        plane.size = AircraftSizeOf(c.type);
        a->ResetState(Airport::ACTIVE);
        PlaceAircraft(kLat, kLon, 0, c.east, 40);
        EXPECT_EQ(Chosen(*a), c.chosen);
    }
}

TEST_F(StandSelection, APickedStandIsTakenWhetherItFitsOrNot) {
    auto a = Apron({{"A1", 0, 0, 0, 'C', "jets"}});
    plane.size = AircraftSizeOf("A388");
    PlaceAircraft(kLat, kLon, 0, 0, 40);
    EXPECT_EQ(Chosen(*a), "-");
    a->SetSelectedStand(0);
    EXPECT_EQ(Chosen(*a), "A1");
}

// The own stand O1 and a neighbour N1; the aircraft guided to O1 moves between searches.
TEST_F(StandSelection, WhileGuidingATakeoverNeedsTheAircraftLinedUpOrTwoWinsInARow) {
    struct Pos {
        float east, south;  // the nose wheel's, of O1's stop
        float hdgt = 0;     // the aircraft's
    };
    // 8 m east of O1: an aircraft 5 m east is lined up with neither, and nearer N1's line.
    const At n1 = {"N1", 0, 8, 0};
    struct {
        const char* what;
        At neighbour;
        Airport::state_t state;
        std::vector<Pos> searches;
        const char* chosen;        // after the last
        DgsLr cue = DgsLr::kNone;  // O1's display shows it throughout
    } cases[] = {
        {"one search between the lines", n1, Airport::TRACK, {{5, 30}}, "O1"},
        {"two searches in a row", n1, Airport::TRACK, {{5, 30}, {5, 30}}, "N1"},
        {"weaving back onto the own line between searches",
         n1,
         Airport::TRACK,
         {{5, 30}, {0, 30}, {5, 30}, {0, 30}, {5, 30}},
         "O1"},
        {"in PARKED as in TRACK", n1, Airport::PARKED, {{5, 30}, {0, 30}, {5, 30}}, "O1"},
        {"before the guidance one search is enough", n1, Airport::ENGAGED, {{5, 30}}, "N1"},
        {"lined up with the neighbour, it takes over at once", n1, Airport::TRACK, {{8, 30}}, "N1"},
        {"within 2 m of the guided line the guided stand keeps the service",
         {"N1", 0, 1.5, 0},
         Airport::TRACK,
         {{1.5, 30}, {1.5, 30}, {1.5, 30}},
         "O1"},
        {"2.5 m off it, a neighbour there takes over",
         {"N1", 0, 2.5, 0},
         Airport::TRACK,
         {{2.5, 30}},
         "N1"},
        {"turning as O1's cue asks between two searches, the aircraft keeps O1",
         n1,
         Airport::TRACK,
         {{5, 30}, {5, 30, -2}},
         "O1",
         DgsLr::kLeft},
        {"turning against the cue, it does not",
         n1,
         Airport::TRACK,
         {{5, 30}, {5, 30, 2}},
         "N1",
         DgsLr::kLeft},
        {"nor turning less than a degree",
         n1,
         Airport::TRACK,
         {{5, 30}, {5, 30, -0.5f}},
         "N1",
         DgsLr::kLeft},
        // 5 m off O1's line 2 m before its stop, the aircraft is on N1's line: O1's display
        // sees it more than 15 degrees off, but keeps it in the last metres.
        {"guided in the last metres, at any angle, against a stand whose line it is on",
         {"N1", 60, 5, 0},
         Airport::TRACK,
         {{5, 2}},
         "O1"},
        {"past the own stop, the next stand on the line at once",
         {"N1", 20, 0, 0},
         Airport::BAD,
         {{0, -6}},
         "N1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = GuidedToO1(c.neighbour, c.state);
        ASSERT_NE(a, nullptr);
        T::set_lr(*a, c.cue);
        std::string chosen;
        for (Pos p : c.searches) {
            PlaceAircraft(kLat, kLon, 0, p.east, p.south, p.hdgt);
            chosen = Chosen(*a);
        }
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(StandSelection, NoSearchMovesTheServiceOnceTheDockingIsDone) {
    auto a = Apron({{"O1", 0, 0, 0}, {"P1", 0, 2, 0}});
    a->ResetState(Airport::ACTIVE);
    PlaceAircraft(kLat, kLon, 0, 0, 0.4f);
    ASSERT_EQ(Chosen(*a), "O1");
    T::set_state(*a, Airport::DONE);
    PlaceAircraft(kLat, kLon, 0, 2, 0.4f);  // on P1's line at its stop
    EXPECT_EQ(Chosen(*a), "O1");
    EXPECT_EQ(Chosen(*a), "O1");
    EXPECT_EQ(a->state(), Airport::DONE);
}

TEST_F(StandSelection, LogsTheChoiceAndLeavesItWhenNothingFits) {
    auto a = Apron({{"A1", 0, 0, 0}});
    ASSERT_NE(a, nullptr);
    PlaceAircraft(kLat, kLon, 0, 0, 40);
    TakeLog();
    EXPECT_EQ(Chosen(*a), "A1");
    std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    const std::string head = "stand: A1, 50.000000, 8.000000, 0.000000, dist: ";
    ASSERT_TRUE(log[0].starts_with(head)) << log[0];
    EXPECT_NEAR(std::stod(log[0].substr(head.size())), 40.0, 0.001);
    PlaceAircraft(kLat, kLon, 0, 0, 40, 180);  // turned away: nothing fits
    EXPECT_EQ(Chosen(*a), "A1");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StandSelection, WetStandsAreOnlyTakenWhenPicked) {
    double x, z;
    Local(kLat, kLon, 0, x, z);
    sim::AddWater(float(x) - 1, float(z) - 1, float(x) + 1, float(z) + 1);
    auto a = Apron({{"A1", 0, 0, 0}});
    ASSERT_NE(a, nullptr);
    PlaceAircraft(kLat, kLon, 0, 0, 30);
    EXPECT_EQ(Chosen(*a), "-");
    // A picked stand is taken wherever the aircraft is.
    PlaceAircraft(kLat, kLon, 0, 0, 900, 180);
    a->SetSelectedStand(0);
    TakeLog();
    EXPECT_EQ(Chosen(*a), "A1");
    EXPECT_EQ(TakeLog()[0], "stand: A1, 50.000000, 8.000000, 0.000000, dist: 0.000000");
}

TEST_F(StandSelection, TheMarshallerLeavesWhenTheServiceMovesToAVdgsStand) {
    auto a = Load();
    a->ResetState(Airport::ACTIVE);
    PlaceAircraft(kLat, kB1Lon, 0, 0, 30);
    EXPECT_EQ(Chosen(*a), "B1");
    marshaller = std::make_unique<Marshaller>();
    PlaceAircraft(kLat, kLon, 0, 0, 30);
    EXPECT_EQ(Chosen(*a), "A1");
    EXPECT_EQ(marshaller, nullptr);
}

}  // namespace
