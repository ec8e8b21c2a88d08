// The docking state machine: states, the values each DGS shows, intervals, log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airport.h"
#include "airport_testing.h"
#include "geometry.h"
#include "heap_counter.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

using T = AirportTestAccess;
using V = std::vector<float>;

// The test airport's stands: A1 a VDGS, B1 (71 m east) a marshaller.
constexpr double kLat = TestAirport::kLat;
constexpr double kLon[2] = {TestAirport::kA1Lon, TestAirport::kB1Lon};

class Docking : public LinkedPluginTest {
  protected:
    void SetUp() override {
        LinkedPluginTest::SetUp();
        UseTestAirport();
        plane.nw_z = 5.0f;
        plane.mw_z = -10.0f;
        sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
        plane.ResetBeacon();
        sim::SetFloat("sim/graphics/scenery/percent_lights_on", 1.0f);  // brightness 0.025
        airport_ = Airport::LoadAirport("XTST");
        ASSERT_NE(airport_, nullptr);
        airport_->ResetState(Airport::ACTIVE);
        TakeLog();
    }
    void TearDown() override {
        airport_.reset();
        LinkedPluginTest::TearDown();
    }

    // The nose wheel `nose_dist` metres before stand `stand`'s stop and `lateral` to its right.
    void At(int stand, float nose_dist, float lateral = 0.0f, float local_hdgt = 0.0f) {
        PlaceAircraft(kLat, kLon[stand], 0.0f, lateral, nose_dist, local_hdgt);
    }

    float Step(float t) {
        now = t;
        return airport_->StateMachine();
    }

    // Drives stand `stand` to TRACK with the nose wheel `nose_dist` out: `steps` steps of
    // 0.2 s from 10 s. The time reached, for the test to continue from.
    float Approach(int stand, float nose_dist, int steps = 3) {
        At(stand, nose_dist);
        float t = 10;
        for (int k = 0; k < steps; ++k) Step(t += 0.2f);
        return t;
    }

    // What stand `stand` shows: its post's values, or the marshaller's.
    V Shown(int stand) {
        XPLMInstanceRef post = T::vdgs_inst(airport_->stand(stand));
        if (post) return sim::FindInstance(post)->values;
        for (const sim::Instance* i : sim::Instances())
            if (i->object_path.ends_with("Marshaller.obj")) return i->values;
        return {};
    }

    int Updates() {
        int n = 0;
        for (const sim::Instance* i : sim::Instances()) n += i->updates;
        return n;
    }

    void Blink() {
        sim::SetFloat("sim/graphics/animation/sin_wave_2", 1.0f);
        Step(now + 0.01f);
        sim::SetFloat("sim/graphics/animation/sin_wave_2", -1.0f);
    }

    std::unique_ptr<Airport> airport_;
};

const V kDark(11, 0.0f);

TEST_F(Docking, AnArrivalFromEngagedToDone) {
    At(0, 150);
    EXPECT_FLOAT_EQ(Step(10), 0.2f);  // the search finds A1; too far for tracking
    EXPECT_EQ(airport_->state(), Airport::ENGAGED);
    EXPECT_EQ(Shown(0), (V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0.025f, 0}));

    At(0, 100);
    int updates = Updates();
    EXPECT_FLOAT_EQ(Step(10.2f), -1.0f);  // a transition shows nothing new
    EXPECT_EQ(airport_->state(), Airport::TRACK);
    EXPECT_EQ(Updates(), updates);

    EXPECT_FLOAT_EQ(Step(10.4f), 0.2f);  // 99.5 m: identification only
    EXPECT_EQ(Shown(0), (V{1, 0, 1, 0, 0, 65, 51, 50, 48, 0.025f, 0}));

    At(0, 40, 2.0f);
    Blink();
    EXPECT_FLOAT_EQ(Step(11), 0.2f);
    // Main wheels 2 m right of the line, 54.5 m out: azimuth 1.8 degrees shows 0.5, steer left.
    EXPECT_EQ(Shown(0), (V{1, 2, 2, 0.5f, 12, 65, 51, 50, 48, 0.025f, 0}));

    At(0, 4);
    EXPECT_FLOAT_EQ(Step(12), 0.03f);  // the last 6 m, reached at 36 m/s: SLOW
    EXPECT_EQ(Shown(0), (V{1, 2, 3, 0, 3.5f, 65, 51, 50, 48, 0.025f, 1}));

    At(0, 0.2f);
    EXPECT_FLOAT_EQ(Step(13), -1.0f);
    EXPECT_EQ(airport_->state(), Airport::GOOD);
    EXPECT_FLOAT_EQ(Step(13.2f), 0.2f);
    EXPECT_EQ(Shown(0), (V{2, 3, 0, 0, 0, 0, 0, 0, 0, 0.025f, 0}));

    sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
    EXPECT_FLOAT_EQ(Step(13.4f), -1.0f);
    EXPECT_EQ(airport_->state(), Airport::PARKED);
    EXPECT_FLOAT_EQ(Step(13.6f), 0.2f);
    EXPECT_EQ(Shown(0), (V{3, 0, 0, 0, 0, 0, 0, 0, 0, 0.025f, 0}));

    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    Step(20);  // the beacon counts as off 3 s after it is first seen off
    Step(22.9f);
    EXPECT_EQ(airport_->state(), Airport::PARKED);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 0);
    float t = 23.1f;
    EXPECT_FLOAT_EQ(Step(t), -1.0f);
    EXPECT_EQ(airport_->state(), Airport::DONE);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 1);
    EXPECT_FLOAT_EQ(Step(t + 0.2f), 0.2f);
    EXPECT_EQ(Shown(0), (V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0.025f, 0}));

    EXPECT_FLOAT_EQ(Step(t + 5.0f), 0.2f);  // not yet 5 s after DONE
    EXPECT_EQ(airport_->state(), Airport::DONE);
    EXPECT_FLOAT_EQ(Step(t + 5.1f), 0.2f);
    EXPECT_EQ(airport_->state(), Airport::INACTIVE);
    EXPECT_EQ(Shown(0), kDark);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 1);
    EXPECT_FLOAT_EQ(Step(t + 6), 2.0f);

    EXPECT_EQ(LinesStartingWith(TakeLog(), "state transition"),
              (std::vector<std::string>{
                  "state transition ENGAGED -> TRACK, beacon: 1",
                  "state transition TRACK -> GOOD, beacon: 1",
                  "state transition GOOD -> PARKED, beacon: 1",
                  "state transition PARKED -> DONE, beacon: 0",
              }));
}

struct Road {
    const char* what;
    int stand;
    std::vector<std::pair<float, float>> path;  // nose distance and lateral, one step each
    bool beacon_off_before_last, brake;
    int mode;
    bool dont_connect_jetway;
    Airport::state_t end;
    int jetway;
};

TEST_F(Docking, SideRoads) {
    const Road roads[] = {
        {"overshoot", 0, {{20, 0}, {-0.6f, 0}}, false, false, 0, false, Airport::BAD, 0},
        {"overshoot held past 5 s with the beacon on",
         0,
         {{20, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0},
          {-0.6f, 0}},
         false,
         false,
         0,
         false,
         Airport::BAD,
         0},
        {"overshoot and back into the window, 2.5 m off the line",
         0,
         {{20, 0}, {-0.6f, 0}, {-0.4f, 2.5f}},
         false,
         false,
         0,
         false,
         Airport::GOOD,
         0},
        {"main wheels 1 m off in the window",
         0,
         {{20, 0}, {-0.4f, 1}},
         false,
         false,
         0,
         false,
         Airport::GOOD,
         0},
        {"main wheels 2.5 m off: in position all the same",
         0,
         {{20, 0}, {-0.4f, 2.5f}},
         false,
         false,
         0,
         false,
         Airport::GOOD,
         0},
        {"leaving the 15 degree window",
         0,
         {{50, 0}, {50, 16}},
         false,
         false,
         0,
         false,
         Airport::ENGAGED,
         0},
        {"leaving the 105 m window",
         0,
         {{100, 0}, {106, 0}},
         false,
         false,
         0,
         false,
         Airport::ENGAGED,
         0},
        {"beacon off in ENGAGED", 0, {{150, 0}, {150, 0}}, true, false, 0, false, Airport::DONE, 0},
        {"beacon off in TRACK", 0, {{50, 0}, {50, 0}}, true, false, 0, false, Airport::DONE, 0},
        {"parked by the beacon, Manual mode",
         0,
         {{20, 0}, {0, 0}, {0, 0}, {0, 0}},
         true,
         false,
         1,
         false,
         Airport::DONE,
         0},
        {"parked by the brake, no jetway for this type",
         0,
         {{20, 0}, {0, 0}, {0, 0}, {0, 0}},
         true,
         true,
         0,
         true,
         Airport::DONE,
         0},
        {"parked by the brake, automatic jetway",
         0,
         {{20, 0}, {0, 0}, {0, 0}, {0, 0}},
         true,
         true,
         0,
         false,
         Airport::DONE,
         1},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        if (&r != roads) {  // a fresh world for each road
            TearDown();
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        operation_mode = r.mode;
        plane.dont_connect_jetway = r.dont_connect_jetway;
        sim::SetFloat("sim/flightmodel/controls/parkbrake", r.brake ? 1.0f : 0.0f);
        float t = 10;
        for (std::size_t i = 0; i < r.path.size(); ++i) {
            if (r.beacon_off_before_last && i + 1 == r.path.size()) {
                sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
                Step(t += 0.2f);
                t += 3.0f;  // until the beacon counts as off
            }
            At(r.stand, r.path[i].first, r.path[i].second);
            // Each point: step until the state settles (transitions come one a step).
            for (int k = 0; k < 4; ++k) Step(t += 0.2f);
        }
        EXPECT_EQ(airport_->state(), r.end) << Airport::state_str[airport_->state()];
        EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), r.jetway);
    }
}

TEST_F(Docking, TheDisplayTakesAnAircraftComingInAndKeepsItToTheStop) {
    struct Point {
        float nose_dist, lateral, local_hdgt;
    };
    struct {
        const char* what;
        std::vector<Point> path;  // four steps of 0.2 s at each
        Airport::state_t end;
        float status, distance;  // shown at the end
    } cases[] = {
        // 1 m out, 2.5 m aside is 16 degrees from the post's origin: guided all the same.
        {"2.5 m off the line 1 m out", {{20, 0, 0}, {1, 2.5f, 0}}, Airport::TRACK, 1, 0.5f},
        {"5 m off the line 3 m out", {{20, 0, 0}, {3, 5, 0}}, Airport::TRACK, 1, 2.5f},
        // The nose wheel lies 4 m out: the display counts from there whatever the heading.
        {"30 degrees off the heading", {{20, 0, 0}, {4, 1, 30}}, Airport::TRACK, 1, 3.5f},
        {"3 m off the line at the stop",
         {{20, 0, 0}, {1, 3, 0}, {0.3f, 3, 0}},
         Airport::GOOD,
         2,
         0},
        {"3 m off the line past the stop",
         {{20, 0, 0}, {1, 3, 0}, {-0.7f, 3, 0}},
         Airport::BAD,
         4,
         0},
        {"backing off beyond 12 m, 20 degrees aside",
         {{20, 0, 0}, {3, 5, 0}, {14, 8, 0}},
         Airport::ENGAGED,
         0,
         0},
        {"turning away 50 degrees", {{20, 0, 0}, {3, 5, 0}, {3, 5, 50}}, Airport::ENGAGED, 0, 0},
        // On the taxilane before turning in: no guidance yet, though within 15 degrees.
        {"crossing the line 50 m out", {{50, 0, 80}}, Airport::ENGAGED, 0, 0},
        {"turned in to 40 degrees", {{50, 0, 80}, {45, 0, 40}}, Airport::TRACK, 1, 12},
        {"beside the stop, never guided", {{-0.2f, 5, 0}}, Airport::ENGAGED, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        float t = 10;
        for (const Point& p : c.path) {
            At(0, p.nose_dist, p.lateral, p.local_hdgt);
            for (int k = 0; k < 4; ++k) Step(t += 0.2f);
        }
        EXPECT_EQ(airport_->state(), c.end) << Airport::state_str[airport_->state()];
        EXPECT_EQ(Shown(0)[0], c.status);
        EXPECT_FLOAT_EQ(Shown(0)[4], c.distance);
    }
}

TEST_F(Docking, StopComesAtTheTrueStopOnStraightApproachesAtAnAngle) {
    // The nose wheel runs straight along the aircraft's heading onto a point beside the stop;
    // the main wheels, 15 m behind it, lie up to 7 m off the line there.
    for (float heading : {0.0f, 5.0f, 10.0f, 20.0f})
        for (float aside : {0.0f, 1.0f, 2.0f})
            for (float side : {1.0f, -1.0f}) {
                SCOPED_TRACE(testing::Message()
                             << side * heading << " degrees, " << side * aside << " m aside");
                TearDown();
                SetUp();
                const float lh = side * heading * kD2R;
                float along = 20, lateral = side * aside - along * std::tan(lh), t = 10;
                float stop_at = NAN;
                while (along > -1.0f && std::isnan(stop_at)) {
                    At(0, along, lateral, side * heading);
                    Step(t += 0.03f);
                    ASSERT_NE(airport_->state(), Airport::BAD);
                    if (airport_->state() == Airport::GOOD) stop_at = along;
                    const float step = (along > 6 ? 3.0f : 0.5f) * 0.03f;  // m/s x s
                    along -= step * std::cos(lh);
                    lateral += step * std::sin(lh);
                }
                EXPECT_NEAR(stop_at, 0.0f, 0.5f);
                Step(t += 0.03f);
                EXPECT_EQ(Shown(0)[0], 2);  // STOP
            }
}

TEST_F(Docking, OvershootShowsTooFarAndResetsOnceTheBeaconIsOff) {
    float t = Approach(0, 20);
    ASSERT_EQ(airport_->state(), Airport::TRACK);
    At(0, -0.8f);
    Step(t += 0.2f);
    const float bad_since = t;
    EXPECT_FLOAT_EQ(Step(t += 0.2f), 0.2f);
    EXPECT_EQ(airport_->state(), Airport::BAD);
    EXPECT_EQ(Shown(0), (V{4, 3, 0, 0, 0, 0, 0, 0, 0, 0.025f, 0}));

    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    Step(t += 0.2f);
    Step(bad_since + 3.5f);  // the beacon is off, but BAD began less than 5 s ago
    EXPECT_EQ(airport_->state(), Airport::BAD);
    EXPECT_FLOAT_EQ(Step(bad_since + 5.1f), 0.2f);
    EXPECT_EQ(airport_->state(), Airport::INACTIVE);
    EXPECT_EQ(Shown(0), kDark);
}

TEST_F(Docking, LeavingTheStopWindowComesBeforeTheBeacon) {
    float t = Approach(0, 20);
    At(0, 0);
    Step(t += 0.2f);
    ASSERT_EQ(airport_->state(), Airport::GOOD);
    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    Step(t += 0.2f);
    EXPECT_EQ(airport_->state(), Airport::GOOD);  // brake off, beacon not yet counted off
    At(0, -0.6f);
    EXPECT_FLOAT_EQ(Step(t += 3.5f), -1.0f);
    EXPECT_EQ(airport_->state(), Airport::TRACK);
}

TEST_F(Docking, APickedVdgsStandGreetsAtOnceAPickedMarshallerStandWaits) {
    airport_->SetSelectedStand(0);
    At(0, 150);
    Step(10);
    EXPECT_EQ(airport_->state(), Airport::ENGAGED);
    EXPECT_EQ(Shown(0), (V{1, 0, 1, 0, 0, 65, 51, 50, 48, 0.025f, 0}));

    airport_->SetSelectedStand(1);
    At(1, 150);
    Step(10.2f);  // the picked stand is taken at once, not at the next search
    EXPECT_EQ(airport_->state(), Airport::ENGAGED);
    EXPECT_EQ(Shown(1), kDark);
}

TEST_F(Docking, TheMarshallerStartsItsLastSixMetresAtABlink) {
    float t = Approach(1, 30);
    ASSERT_EQ(airport_->state(), Airport::TRACK);
    At(1, 7);
    Step(t += 0.2f);  // 23 m in 0.2 s: SLOW, the signal given at once
    EXPECT_EQ(Shown(1), (V{1, 0, 2, 0, 6.5f, 0, 0, 0, 0, 0, 1}));

    At(1, 5);
    EXPECT_FLOAT_EQ(Step(t += 0.2f), 0.03f);
    EXPECT_EQ(Shown(1), (V{1, 0, 2, 0, 6.5f, 0, 0, 0, 0, 0, 1}));  // waits for a blink
    Blink();
    EXPECT_FLOAT_EQ(Step(t += 0.2f), 0.03f);
    EXPECT_EQ(Shown(1), (V{1, 0, 3, 0, 4.5f, 0, 0, 0, 0, 0, 1}));
}

TEST_F(Docking, AFastApproachShowsSlowInTheLastThirtyMetres) {
    float t = Approach(0, 45.6f);
    ASSERT_EQ(airport_->state(), Airport::TRACK);
    TakeLog();
    float d = 45.6f;
    auto close = [&](float speed, int steps) {
        for (int k = 0; k < steps; ++k) {
            At(0, d -= speed * 0.2f);
            Step(t += 0.2f);
        }
        return Shown(0)[10];
    };
    EXPECT_EQ(close(4.0f, 19), 0.0f);  // 30.4 m out
    EXPECT_EQ(close(4.0f, 1), 1.0f);
    EXPECT_EQ(close(2.0f, 4), 1.0f);  // slowing down, not yet under 2.5 m/s
    EXPECT_EQ(close(2.0f, 1), 0.0f);
    EXPECT_EQ(LinesStartingWith(TakeLog(), "SLOW "),
              (std::vector<std::string>{"SLOW shown, closing at 4.0 m/s, 29.6 m from the stop",
                                        "SLOW gone, closing at 2.4 m/s, 27.6 m from the stop"}));
}

// A long aircraft turning onto the line at a walking pace: its nose wheel swings round and
// closes on the stop much faster than the aircraft rolls, which is no reason for SLOW.
TEST_F(Docking, ANoseSwingingRoundInATurnShowsNoSlow) {
    plane.nw_z = 20.0f;
    plane.mw_z = -10.0f;
    const float wheelbase = plane.nw_z - plane.mw_z;
    float main_dist = 52.0f, hdgt = -40.0f, t = 10.0f;
    bool slow = false;
    for (int k = 0; k < 13; ++k) {
        if (k >= 3) {
            main_dist -= 2.0f * 0.2f;  // the main wheels close at 2 m/s
            hdgt += 4.0f;              // the nose swings 20 degrees a second
        }
        At(0, main_dist - wheelbase * std::cos(hdgt * float(M_PI) / 180.0f), 0.0f, hdgt);
        Step(t += 0.2f);
        if (k >= 3) ASSERT_EQ(airport_->state(), Airport::TRACK);
        slow = slow || Shown(0)[10] == 1.0f;
    }
    EXPECT_FALSE(slow);
}

TEST_F(Docking, TheSteeringCueChangesOnlyAtABlink) {
    plane.nw_z = plane.mw_z = 0.0f;  // the azimuth is then measured at the aircraft itself
    float t = Approach(0, 40);
    ASSERT_EQ(airport_->state(), Airport::TRACK);

    const float two_degrees = 47.5f * std::tan(2.0f * kD2R);  // at 40 m from a 15 m post
    struct {
        float lateral, local_hdgt;
        bool blink;
        float lr;
    } steps[] = {
        {0, 0, false, 0},
        {two_degrees, 0, false, 0},   // a cue is due, but no blink yet
        {two_degrees, 0, true, 2},    // azimuth 2, d_hdgt -7: steer left
        {two_degrees, -8, false, 2},  // d_hdgt 1 asks for no cue, held until a blink
        {two_degrees, -8, true, 0},
        {-two_degrees, 0, true, 1},  // left of the line: steer right
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.lateral << " " << s.local_hdgt << " " << s.blink);
        At(0, 40, s.lateral, s.local_hdgt);
        if (s.blink) Blink();
        Step(t += 0.2f);
        EXPECT_EQ(Shown(0)[1], s.lr);
    }
}

TEST(QuantisedAzimuth, HalfStepsUpToTenDegrees) {
    struct {
        float degrees, shown;
    } cases[] = {{1.24f, 0}, {1.25f, 0.5f}, {2.5f, 1},      {9.9f, 3.5f},
                 {10, 4},    {12, 4},       {-1.3f, -0.5f}, {-30, -4}};
    for (const auto& c : cases) EXPECT_EQ(QuantisedAzimuth(c.degrees), c.shown) << c.degrees;
}

TEST_F(Docking, LogsGuidanceEveryTwoSecondsAzimuthLineFirst) {
    float t = Approach(0, 40);
    TakeLog();
    Step(t += 2.1f);
    std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with(
        "azimuth: 0.0, mw: (0.0, 55.0), nw: (0.0, 40.0), ref: (0.0, 55.0), x: 0.0, "
        "local_hdgt: 0.0, d_hdgt: "))
        << log[0];
    EXPECT_EQ(log[1],
              "stand: A1, state: TRACK, status: 1, track: 2, lr: 0, distance: 12.00, azimuth: 0.0");
    Step(t += 1.0f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Docking, ATrackingStepAllocatesNothing) {
    float t = Approach(0, 40, 4);
    ASSERT_EQ(airport_->state(), Airport::TRACK);
    At(0, 39);
    long before = HeapAllocations();
    EXPECT_FLOAT_EQ(Step(t += 0.2f), 0.2f);
    EXPECT_EQ(HeapAllocations() - before, 0);
}

TEST_F(Docking, NothingRunsWhenErrorDisabledOrInactive) {
    error_disabled = true;
    EXPECT_EQ(Step(10), 0.0f);
    error_disabled = false;
    airport_->ResetState(Airport::INACTIVE);
    EXPECT_EQ(Step(11), 2.0f);
    airport_->ResetState(Airport::ACTIVE);
    At(0, 500);  // no stand in reach
    EXPECT_EQ(Step(12), 2.0f);
    EXPECT_EQ(airport_->state(), Airport::ACTIVE);
}

}  // namespace
