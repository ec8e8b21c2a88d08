// The aircraft profile read at each aircraft load, the two per-type exception files, and
// the debounced beacon (or engine) state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

const char* const kIcaoDr = "sim/aircraft/view/acf_ICAO";
// Both centre of gravity values are in feet, while the profile keeps metres: the tests expect -10
// to become -3.048.
const char* const kCgYDr = "sim/aircraft/weight/acf_cgY_original";
const char* const kCgZDr = "sim/aircraft/weight/acf_cgZ_original";
// One position per gear, the nose wheel first. The profile stores them with the sign turned, so
// 3.5 here is expected as nw_z -3.5.
const char* const kGearDr = "sim/aircraft/parts/acf_gear_znodef";
const char* const kHeliDr = "sim/aircraft2/metadata/is_helicopter";
const char* const kBeaconDr = "sim/cockpit2/switches/beacon_on";
const char* const kEnginesDr = "sim/flightmodel/engine/ENGN_running";

// Adds to the linked plugin's fixture the two exception file paths and a Load that makes leftovers
// visible. The tests set datarefs and files first and call Load after, because the profile is read
// at that moment.
class PlaneTest : public LinkedPluginTest {
  protected:
    // The name is appended without a separator, so base_dir has to end in a slash.
    std::string EngineFile() const { return base_dir + "acf_use_engine_running.txt"; }
    std::string JetwayFile() const { return base_dir + "acf_dont_connect_jetway.txt"; }

    // Loads an aircraft after filling the record with values that no load may keep.
    void Load() {
        // Each value differs from what the tests expect after a load. A field that PlaneLoadedCb
        // forgets to reset therefore shows up as XXXX, 99, true or class F instead of passing by
        // luck.
        plane.icao = "XXXX";
        plane.use_engine_running = plane.dont_connect_jetway = true;
        plane.nw_z = plane.mw_z = 99.0f;
        plane.pe_y_0 = 99.0f;
        plane.pe_y_0_valid = true;
        plane.is_helicopter = true;
        plane.size = {'F', aircraft_kind::kHeavy};
        // Drops the lines logged so far, so that the next TakeLog returns those of this load
        // alone.
        TakeLog();
        plane.PlaneLoadedCb();
    }
};

TEST_F(PlaneTest, DesignatorIsNormalisedToFourCharacters) {
    // Characters other than capitals, digits and blanks turn into blanks in these cases, and short
    // names are padded to four: A-3. becomes A, blank, 3, blank. Cutting comes before the mapping,
    // so A20N5 is first A20N and then A320.
    struct {
        std::string raw;
        std::string icao;
    } cases[] = {
        {"B38M", "B38M"},
        {"C25", "C25 "},
        {"a320", " 320"},
        {"A20N", "A320"},
        {"A21N", "A321"},
        {"B7478", "B747"},
        {"A20N5", "A320"},  // cut to four characters before the mapping
        {"A-3.", "A 3 "},
        {"", "    "},
        // Each of the four characters on its own: a byte after the terminating zero stays.
        {std::string("C2\0X", 4), "C2 X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("raw '" + c.raw + "'");
        std::string bytes = c.raw;
        // Fills the dataref up to 40 bytes with zeros. This keeps bytes of the case before from
        // showing through, and the empty name becomes four blanks.
        bytes.resize(40, '\0');
        sim::SetBytes(kIcaoDr, bytes);
        Load();
        EXPECT_EQ(plane.icao, c.icao);
    }
}

TEST_F(PlaneTest, SizeComesFromTheTypeTable) {
    struct {
        const char* raw;
        // Width class 0 together with kind 0 means the type is not in the table. As Load sets
        // class F and heavy beforehand, an unknown type has to clear both.
        char width_class;
        std::uint8_t kind;
        const char* line;
    } cases[] = {
        {"A20N", 'C', aircraft_kind::kJets, "plane size: width class C, kind jets"},
        {"B77W", 'E', aircraft_kind::kHeavy, "plane size: width class E, kind heavy"},
        {"C172", 'A', aircraft_kind::kProps, "plane size: width class A, kind props"},
        {"J3", 'A', aircraft_kind::kProps, "plane size: width class A, kind props"},
        {"a320", 0, 0, "plane size: ' 320' not in the type table, every stand may take it"},
        {"ZZZZ", 0, 0, "plane size: 'ZZZZ' not in the type table, every stand may take it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        sim::SetBytes(kIcaoDr, c.raw);
        Load();
        EXPECT_EQ(plane.size.width_class, c.width_class);
        EXPECT_EQ(plane.size.kind, c.kind);
        // The size line has to be the last one of the load, after the line that sums the profile
        // up.
        EXPECT_EQ(TakeLog().back(), c.line);
    }
}

TEST_F(PlaneTest, ExceptionFilesListNormalisedDesignators) {
    // The file's lines are compared whole and as they stand, while the aircraft's name has already
    // been normalised. A20N in the file thus matches no aircraft, as the name looked up is A320,
    // and C25 matches only with its padding blank. One carriage return at the line end is dropped,
    // a second one stays and spoils the match.
    struct {
        const char* what;
        std::string content;
        const char* raw_icao;
        bool listed;
    } cases[] = {
        {"LF", "B738\nA320\n", "A320", true},
        {"CRLF", "B738\r\nA320\r\n", "A320", true},
        {"no final line end", "B738\nA320", "A320", true},
        {"trailing blank on the line", "A320 \n", "A320", false},
        {"mapped before the lookup", "A20N\n", "A20N", false},
        {"the mapped designator matches", "A320\n", "A20N", true},
        {"no case folding", "a320\n", "A320", false},
        {"the padding blank is part of the designator", "C25 \n", "C25", true},
        {"no padding blank", "C25\n", "C25", false},
        {"only one CR removed", "A320\r\r\n", "A320", false},
    };
    // Runs the ten cases once for each file, with the other file absent. This shows that each file
    // sets its own flag and that both are read by the same rules.
    for (bool engine_file : {true, false}) {
        const std::string listed_in = engine_file ? EngineFile() : JetwayFile();
        const std::string missing = engine_file ? JetwayFile() : EngineFile();
        for (const auto& c : cases) {
            SCOPED_TRACE(listed_in + ": " + c.what);
            // Write takes a path relative to the test's root, so the root's part is cut off the
            // full path.
            root_.Write(listed_in.substr(root_.path().size()), c.content);
            sim::SetBytes(kIcaoDr, c.raw_icao);
            Load();
            EXPECT_EQ(engine_file ? plane.use_engine_running : plane.dont_connect_jetway, c.listed);
            // The other flag was set to true by Load and its file is missing, so a file that
            // cannot be opened must clear its flag.
            EXPECT_FALSE(engine_file ? plane.dont_connect_jetway : plane.use_engine_running);

            const std::vector<std::string> log = TakeLog();
            // The search line is logged for a file that could be opened, and the found line
            // follows on a match only. The name in it is the normalised one, for example 'A320'
            // for the raw A20N.
            std::vector<std::string> expected = {"check whether acf '" + plane.icao +
                                                 "' is in exception file " + listed_in};
            if (c.listed) expected.push_back("found acf " + plane.icao + " in " + listed_in);
            EXPECT_EQ(LinesWith(log, listed_in), expected);
            EXPECT_EQ(LinesWith(log, missing),
                      std::vector<std::string>{"Can't open '" + missing + "'"});
        }
        // Without this the engine file would still be there in the second round, where the test
        // expects it to be missing.
        std::remove(listed_in.c_str());
    }
}

TEST_F(PlaneTest, FindIcaoInFileReadsTheFileAnewEachTime) {
    const std::string path = root_.Write("list.txt", "B738\n");
    EXPECT_FALSE(FindIcaoInFile("A320", path));
    // Same path, new content: a search that kept the lines of the first call would still answer
    // false.
    root_.Write("list.txt", "A320\n");
    TakeLog();
    EXPECT_TRUE(FindIcaoInFile("A320", path));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "check whether acf 'A320' is in exception file " + path,
                             "found acf A320 in " + path,
                         }));
}

TEST_F(PlaneTest, GearPositionsFallBackToTheCentreOfGravity) {
    // -10 feet are -3.048 m. The sign stays here, unlike that of the gear positions.
    const float cg_z = -10.0f * 0.3048f;
    struct {
        // Two entries are needed, nose and main. With one, both results fall back, even though the
        // nose position is known; entries after the second are ignored.
        std::vector<float> gear;
        float nw_z, mw_z;
    } cases[] = {
        {{3.5f, -12.25f}, -3.5f, 12.25f},
        {{3.5f, -12.25f, 7.0f, 1.0f}, -3.5f, 12.25f},
        {{3.5f}, cg_z, cg_z},
        {{}, cg_z, cg_z},
    };
    sim::SetFloat(kCgZDr, -10.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gear.size());
        sim::SetFloatArray(kGearDr, c.gear);
        Load();
        EXPECT_FLOAT_EQ(plane.nw_z, c.nw_z);
        EXPECT_FLOAT_EQ(plane.mw_z, c.mw_z);
    }
}

TEST_F(PlaneTest, PilotEyeHeightComesFromTheAircraftFile) {
    // The line is found by its start including the blank, which keeps /10 from passing for /1. The
    // first line that matches decides: if its value cannot be read, a good line further down is
    // not used.
    struct {
        const char* what;
        const char* acf;
        bool valid;
        float pe_y_ft;
    } cases[] = {
        {"the line",
         "I\n1100 Version\nP acf/_pe_xyz/0 3.0\nP acf/_pe_xyz/1 12.5\nP acf/_pe_xyz/2 1.0\n", true,
         12.5f},
        {"CRLF", "I\r\nP acf/_pe_xyz/1 12.5\r\n", true, 12.5f},
        {"leading blanks", "P acf/_pe_xyz/1    -4.25\n", true, -4.25f},
        {"another element with the same start", "P acf/_pe_xyz/10 99\nP acf/_pe_xyz/1 12.5\n", true,
         12.5f},
        {"unreadable value stops the scan", "P acf/_pe_xyz/1 abc\nP acf/_pe_xyz/1 12.5\n", false,
         0},
        {"empty value stops the scan", "P acf/_pe_xyz/1 \nP acf/_pe_xyz/1 12.5\n", false, 0},
        {"prefix without its blank", "P acf/_pe_xyz/1\nP acf/_pe_xyz/1 12.5\n", true, 12.5f},
        {"no such line", "I\n1100 Version\nP acf/_pe_xyz/0 3.0\n", false, 0},
    };
    sim::SetFloat(kCgYDr, 2.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SetAircraftModel(root_.Write("Aircraft/Test/test.acf", c.acf));
        Load();
        // Load set this to true, and the aircraft file is read for other aircraft than helicopters
        // only, so the flag must be refreshed before the file is looked at.
        EXPECT_FALSE(plane.is_helicopter);
        EXPECT_EQ(plane.pe_y_0_valid, c.valid);
        // The file's height and the centre of gravity are both in feet, and the difference is
        // turned into metres: (12.5 - 2.5) * 0.3048 = 3.048. Without a valid line the height is 0,
        // not the 99 that Load put there.
        EXPECT_FLOAT_EQ(plane.pe_y_0, c.valid ? (c.pe_y_ft - 2.5f) * 0.3048f : 0.0f);
    }
}

TEST_F(PlaneTest, LoadedLineSumsTheProfileUp) {
    const std::string acf = root_.Write("Aircraft/B38M/b38m.acf", "I\nP acf/_pe_xyz/1 12.5\n");
    sim::SetAircraftModel(acf);
    sim::SetBytes(kIcaoDr, "B38M");
    sim::SetFloat(kCgYDr, 2.5f);
    sim::SetFloat(kCgZDr, -10.0f);
    sim::SetFloatArray(kGearDr, {3.5f, -12.25f});
    Load();
    // Compares the whole log, so an extra line or another order fails as well. The figures are
    // rounded to two places: -3.048 is printed as -3.05.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "acf_path: '" + acf + "'",
                             "Can't open '" + EngineFile() + "'",
                             "Can't open '" + JetwayFile() + "'",
                             "plane loaded: B38M, plane_cg_z: -3.05, nw_z: -3.50, mw_z: 12.25, "
                             "pe_y_0_valid: 1, pe_y_0: 3.05, is_helicopter: 0",
                             "plane size: width class C, kind jets",
                         }));
}

TEST_F(PlaneTest, MissingAircraftFileIsSilent) {
    const std::string acf = root_.path() + "Aircraft/none.acf";
    sim::SetAircraftModel(acf);
    sim::SetBytes(kIcaoDr, "B38M");
    sim::SetFloat(kCgZDr, -10.0f);
    // With a single gear entry both wheel positions in the expected line are the centre of
    // gravity's, -3.05.
    sim::SetFloatArray(kGearDr, {3.5f});
    Load();
    EXPECT_FALSE(plane.pe_y_0_valid);
    EXPECT_EQ(plane.pe_y_0, 0.0f);
    // The path is logged, but no line says that the aircraft file could not be opened, in contrast
    // to the two exception files.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "acf_path: '" + acf + "'",
                             "Can't open '" + EngineFile() + "'",
                             "Can't open '" + JetwayFile() + "'",
                             "plane loaded: B38M, plane_cg_z: -3.05, nw_z: -3.05, mw_z: -3.05, "
                             "pe_y_0_valid: 0, pe_y_0: 0.00, is_helicopter: 0",
                             "plane size: width class C, kind jets",
                         }));
}

TEST_F(PlaneTest, HelicopterIgnoresTheAircraftFile) {
    sim::SetAircraftModel(root_.Write("Aircraft/EC35/ec35.acf", "P acf/_pe_xyz/1 12.5\n"));
    sim::SetBytes(kIcaoDr, "EC35");
    // The file written above has a valid eye height of 12.5, so the 0 expected below can come from
    // this flag only. The log has no acf_path line either.
    sim::SetInt(kHeliDr, 1);
    sim::SetFloatArray(kGearDr, {1.0f, -2.0f});
    Load();
    EXPECT_TRUE(plane.is_helicopter);
    EXPECT_FALSE(plane.pe_y_0_valid);
    EXPECT_EQ(plane.pe_y_0, 0.0f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Can't open '" + EngineFile() + "'",
                             "Can't open '" + JetwayFile() + "'",
                             "plane loaded: EC35, plane_cg_z: 0.00, nw_z: -1.00, mw_z: 2.00, "
                             "pe_y_0_valid: 0, pe_y_0: 0.00, is_helicopter: 1",
                             "plane size: width class A, kind helos",
                         }));
}

// --- Beacon and engines -----------------------------------------------------------------

struct Reading {
    // Simulated seconds at which the switch has the given position and BeaconState is asked. The
    // readings of a case build on each other, as each call may move the debouncer on.
    float t;
    int beacon_switch;
    bool expected;
};

TEST_F(PlaneTest, BeaconIsDebounced) {
    // Each case's readings stay packed, a few to a line.
    // clang-format off
    struct {
        // The cases pin the two delays from both sides. Turned on at 100.0 the state is still off
        // at 100.5 and on at 100.6; turned off at 200.0 it is still on at 203.0 and off at 203.1.
        // A change back before the delay has run out cancels it: on at 100.0, off at 100.3 and on
        // again at 100.6 gives on at 101.2, not at 101.0.
        const char* what;
        int switch_at_reset;
        std::vector<Reading> readings;
    } cases[] = {
        {"on at reset", 1, {{0.0f, 1, true}}},
        {"off at reset", 0, {{0.0f, 0, false}}},
        {"non-zero switch at reset", 3, {{0.0f, 3, true}}},
        {"turned on", 0,
         {{99.0f, 0, false}, {100.0f, 1, false}, {100.2f, 1, false}, {100.5f, 1, false},
          {100.6f, 1, true}, {150.0f, 1, true}}},
        {"turned off", 1,
         {{0.0f, 1, true}, {200.0f, 0, true}, {201.0f, 0, true}, {203.0f, 0, true},
          {203.1f, 0, false}, {250.0f, 0, false}}},
        {"off, then on again before the off-delay ran out", 1,
         {{0.0f, 1, true}, {200.0f, 0, true}, {201.0f, 1, true}, {201.2f, 1, true},
          {203.5f, 1, true}, {210.0f, 1, true}}},
        {"a short on restarts the on-delay", 0,
         {{100.0f, 1, false}, {100.3f, 0, false}, {100.6f, 1, false}, {101.0f, 1, false},
          {101.2f, 1, true}}},
        {"off-delay starts at the first reading that sees off", 1,
         {{0.0f, 1, true}, {200.0f, 1, true}, {202.0f, 0, true}, {204.5f, 0, true},
          {205.1f, 0, false}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock goes back before each case, since the case before may have ended at 250 and
        // the delays are differences of this clock.
        now = 0.0f;
        sim::SetInt(kBeaconDr, c.switch_at_reset);
        // Takes the switch's position as the state at once, without a delay, so the switch has to
        // be set first.
        plane.ResetBeacon();
        for (const Reading& r : c.readings) {
            SCOPED_TRACE(r.t);
            now = r.t;
            sim::SetInt(kBeaconDr, r.beacon_switch);
            EXPECT_EQ(plane.BeaconState(), r.expected);
        }
    }
}

TEST_F(PlaneTest, ListedTypesUseTheEnginesInsteadOfTheBeacon) {
    // The switch is set against the expected result in each case. The first eight engines count:
    // number 8 alone gives on, number 9 alone does not, and an empty array reads as all stopped.
    struct {
        const char* what;
        std::vector<int> engines;
        int beacon_switch;
        bool expected;
    } cases[] = {
        {"engine 1 of 4", {1, 0, 0, 0}, 0, true},
        {"engine 2 of 4", {0, 1, 0, 0}, 0, true},
        {"all stopped", {0, 0, 0, 0}, 1, false},
        {"none delivered", {}, 1, false},
        {"engine 8 of 10", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, true},
        {"engine 9 of 10", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1, false},
    };
    sim::SetInt(kBeaconDr, 1);
    plane.ResetBeacon();
    // Long after the reset, so no delay from it can be pending when the beacon is read.
    now = 500.0f;
    ASSERT_TRUE(plane.BeaconState());  // the beacon alone would read on
    plane.use_engine_running = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SetIntArray(kEnginesDr, c.engines);
        sim::SetInt(kBeaconDr, c.beacon_switch);
        EXPECT_EQ(plane.BeaconState(), c.expected);
        // No debouncer state moves while the engines decide.
        EXPECT_EQ(plane.beacon_state, 1);
        // The cases with the switch off would change the last position and the off time if the
        // debouncer were run, so these values staying as they were shows that it is left out.
        EXPECT_EQ(plane.beacon_last_pos, 1);
        EXPECT_EQ(plane.beacon_on_ts, -10.0f);
        EXPECT_EQ(plane.beacon_off_ts, -10.0f);
    }
}

}  // namespace
