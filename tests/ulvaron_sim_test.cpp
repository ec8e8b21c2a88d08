// ulvaron-sim flying whole arrivals with the plugin binary, checked from its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "png_io.h"
#include "test_support.h"

namespace {

// Runs ulvaron-sim with `args`; its output (standard error too), and the exit status in `status`.
std::string RunSim(const std::string& args, int& status) {
    return RunCommand(std::string("'") + ULVARON_SIM + "' " + args + " 2>&1", status);
}

// The states the output reports, in order.
std::vector<std::string> States(const std::string& out) {
    std::vector<std::string> states;
    for (std::size_t at = 0; (at = out.find("  state ", at)) != std::string::npos;) {
        at += 8;
        states.push_back(out.substr(at, out.find('\n', at) - at));
    }
    return states;
}

// Where the first line showing the DGS with every one of `parts` starts; npos if none does.
std::size_t DgsLineWith(const std::string& out, const std::vector<std::string>& parts) {
    for (std::size_t at = 0; (at = out.find("  dgs  ", at)) != std::string::npos; ++at) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return line.find(p) != std::string::npos; }))
            return at;
    }
    return std::string::npos;
}

const std::string kDemo = std::string("--xp-root '") + ULVARON_FIXTURES_DIR + "/demo'";

TEST(UlvaronSim, ArrivalAtAJetwayStandEndsWithTheJetway) {
    struct {
        const char* what;
        const char* args;
        const char* jetway;
    } cases[] = {
        {"Automatic mode", "arrive --airport XUDF --stand A1", "jetway commands: 1"},
        {"Manual mode", "arrive --airport XUDF --stand A1 --manual", "jetway commands: 0"},
        {"a marshaller stand, 2 m off the line",
         "arrive --airport XUDF --stand B2 --offset 1.5 --from 90", "jetway commands: 1"},
        {"a pilot turning in from a taxilane",
         "arrive --airport XUDF --stand A1 --starts turn-in --from 70 --offset -10 --pilot",
         "jetway commands: 1"},
        // The main wheels stand 6 m off the line at the stop.
        {"a straight run 20 degrees off onto a point 2 m beside the stop",
         "arrive --airport XUDF --stand A1 --from 40 --offset 2 --heading-error 20",
         "nose wheel: stop error 0.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int status = 0;
        std::string out = RunSim(kDemo + " " + c.args, status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(States(out), (std::vector<std::string>{"ACTIVE", "ENGAGED", "TRACK", "GOOD",
                                                         "PARKED", "DONE", "INACTIVE"}))
            << out;
        EXPECT_NE(out.find(c.jetway), std::string::npos) << out;
        EXPECT_NE(DgsLineWith(out, {"STOP", "status 2 track 0 lr 3"}), std::string::npos) << out;
    }
}

TEST(UlvaronSim, ADgsSwitchedOnTheWayInIsKeptInTheUserStandFile) {
    int status = 0;
    std::string out = RunSim(kDemo + " arrive --airport XUDF --stand A1", status);
    EXPECT_EQ(out.find("user stand file"), std::string::npos)
        << out;  // nothing changed, nothing written

    // A1 has a VDGS; switched to the marshaller, it docks with that, and the file keeps it.
    out = RunSim(kDemo + " arrive --airport XUDF --stand A1 --cycle-dgs", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("jetway commands: 1"), std::string::npos) << out;
    const auto file = out.find("user stand file '");
    ASSERT_NE(file, std::string::npos) << out;
    EXPECT_NE(out.find("/demo/Output/Ulvaron/XUDF.cfg':\n", file), std::string::npos) << out;
    EXPECT_NE(out.find("\n  M,  15.0, A1\n", file), std::string::npos) << out;
    EXPECT_NE(out.find("\n  V,  15.0, A2\n", file), std::string::npos) << out;
}

TEST(UlvaronSim, StartPrintsTheLogAndRefusesBadArguments) {
    int status = 0;
    std::string out = RunSim(kDemo + " start", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("Ulvaron: startup v3.0.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Ulvaron: CollectAirports: # of airports: 3, # of stands: 89"),
              std::string::npos)
        << out;

    RunSim("start", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    TempDir empty;
    out = RunSim("--xp-root '" + empty.path() + "' airports", status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("is no X-Plane folder: it has no "
                       "Global Scenery/Global Airports/Earth nav data/apt.dat"),
              std::string::npos)
        << out;
    out = RunSim(kDemo + " sweep --airport XUDF --starts sideways", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("'--starts' needs a valid value"), std::string::npos) << out;
    out = RunSim(kDemo + " arrive --airport XUDF --stand Z9", status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("XUDF has no stand 'Z9'"), std::string::npos) << out;
    out = RunSim(kDemo + " fly", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("ulvaron-sim: unknown command 'fly'\nusage:\n"), std::string::npos) << out;

    // Asked for, the usage goes to standard output, each synopsis whole.
    out = RunCommand(std::string("'") + ULVARON_SIM + "' --help 2>/dev/null", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("usage:\n"), 0u) << out;
    EXPECT_NE(
        out.find("window --airport ID [--stand NAME] [--select NAME]\n              --png FILE\n"),
        std::string::npos)
        << out;
}

TEST(UlvaronSim, ListsTheAirportsItServesAndTheirStands) {
    int status = 0;
    std::string out = RunSim(kDemo + " airports", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("CollectAirports: # of airports: 3, # of stands: 89, "), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nairport  stands  pack\n"
                       "DAAG         81  DAAG Houari Boumediene (gateway sample)\n"
                       "XUDF          6  Ulvaron Demo Field\n"
                       "XUGB          2  (global airports)\n"),
              std::string::npos)
        << out;

    out = RunSim(kDemo + " stands XUDF", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("   #  name                     DGS        jetway water source\n"
                       "   0  A1                       V  15.0 m  jetway -     default\n"),
              0u)
        << out;
}

TEST(UlvaronSim, TheDemoDocksAtARealAirport) {
    int status = 0;
    std::string out = RunSim("demo", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(States(out), (std::vector<std::string>{"ACTIVE", "ENGAGED", "TRACK", "GOOD", "PARKED",
                                                     "DONE", "INACTIVE"}))
        << out;
    EXPECT_NE(out.find("jetway commands: 1"), std::string::npos) << out;
    // Not on a terminal: plain lines, in words and codes as arrive prints them.
    EXPECT_EQ(out.find("\x1b["), std::string::npos);
    EXPECT_NE(DgsLineWith(out, {"dgs  A320  ", " m ", "status 1 track 2"}), std::string::npos)
        << out;
    EXPECT_NE(DgsLineWith(out, {"dgs  STOP ", "status 2 track 0 lr 3"}), std::string::npos) << out;
    EXPECT_EQ(out.find("SLOW"), std::string::npos) << out;
}

TEST(UlvaronSim, ListsStandsAsThePluginBuildsThem) {
    // A plugin folder of another name with a shipped file for XUDF, and a root whose user file
    // covers A1 only.
    TempDir dir;
    const std::string plugin = dir.path() + "Ulvaron-3.0.0";
    std::filesystem::copy(std::filesystem::path(ULVARON_PLUGIN_BINARY).parent_path().parent_path(),
                          plugin, std::filesystem::copy_options::recursive);
    dir.Write("Ulvaron-3.0.0/cfg/XUDF.cfg", "V, 20.0, B1\n");
    const std::string root = dir.path() + "root";
    std::filesystem::create_directories(root);
    for (const char* part : {"Custom Scenery", "Global Scenery"})
        std::filesystem::create_directory_symlink(
            std::string(ULVARON_FIXTURES_DIR) + "/demo/" + part, root + "/" + part);
    const std::string args = "--xp-root '" + root + "' --plugin '" + plugin + "' stands XUDF --tsv";
    int status = 0;
    std::string out = RunSim(args, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("index\tname\ttype\tdgs_dist\tjetway\twet\tsource\tstand_type\tkinds\t"
                       "width\toperation\tairlines\n"
                       "0\tA1\tV\t15.0\t1\t0\tdefault\tgate\theavy|jets\t-\t-\t-\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("3\tB1\tV\t20.0\t0\t0\tshipped\ttie_down\t"), std::string::npos) << out;

    dir.Write("root/Output/Ulvaron/XUDF.cfg", "M, 12.5, A1\n");
    out = RunSim(args, status);
    EXPECT_NE(out.find("0\tA1\tM\t12.5\t1\t0\tuser\t"), std::string::npos) << out;
    EXPECT_NE(out.find("3\tB1\tM\t25.0\t0\t0\tdefault\t"), std::string::npos)
        << out;  // the shipped file is not read

    // An airport of a pack marked no_ulvaron is refused.
    out = RunSim("--xp-root '" + root + "' stands XUNT", status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("'XUNT' is not an airport Ulvaron serves"), std::string::npos) << out;
}

TEST(UlvaronSim, APilotFollowingTheDgsParksAtEveryStand) {
    int status = 0;
    std::string out = RunSim(kDemo + " sweep --airport XUDF --count 12 --seed 7", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("jetway commands: 12 in 12 arrivals\nparked: 12/12, stop error m: median "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(", slow: 0, dark: 0\n"), std::string::npos)
        << out;  // at the pilot's own speeds

    out = RunSim(
        kDemo +
            " arrive --airport DAAG --stand 'W 12' --from 120 --offset 4 --heading-error 6 --pilot",
        status);
    EXPECT_EQ(States(out), (std::vector<std::string>{"ACTIVE", "ENGAGED", "TRACK", "GOOD", "PARKED",
                                                     "DONE", "INACTIVE"}))
        << out;
}

// Four marshaller stands laid over one another at different headings, as large airports lay
// out one stand for several aircraft sizes: on the way in, the plugin serves a neighbour at times.
void WriteSplitStandRoot(const TempDir& root) {
    WriteSimulatorRoot(root,
                       "I\n1200 fictional\n1 1400 0 0 XUDS Ulvaron Split Stand\n54 11810 TWR\n"
                       "1300 47.4600000 8.5500000 352.3 gate jets S16a\n"
                       "1300 47.4600616 8.5502184 312.1 gate jets S16b\n"
                       "1300 47.4601100 8.5505548 39.3 gate jets S16c\n"
                       "1300 47.4600513 8.5507240 32.0 gate jets S16d\n99\n");
}

TEST(UlvaronSim, APilotKeepsToItsOwnStandWhereStandsOverlap) {
    // The pilot waits for its own stand's marshaller rather than follow another stand's, and
    // no stand turned well away from the aircraft takes a guided docking over.
    TempDir root;
    WriteSplitStandRoot(root);
    for (const char* starts : {"random", "aligned", "turn-in"}) {
        SCOPED_TRACE(starts);
        int status = 0;
        std::string out =
            RunSim("--xp-root '" + root.path() +
                       "' sweep --airport XUDS --count 12 --seed 3 --starts " + starts,
                   status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("parked: 12/12,"), std::string::npos) << out;
        EXPECT_NE(out.find(", flips: 0, slow: 0, dark: 0\n"), std::string::npos) << out;
    }
}

TEST(UlvaronSim, ASweepListsEachTakeoverWithTheStandThatTookOver) {
    // X2, 8 degrees off X1, has its line cross X1's 60 m out, 58 m before its own stop: an
    // aircraft still well aside of X1's line there is served by X2 for a while, and parks at X1
    // all the same.
    TempDir root;
    WriteSimulatorRoot(root,
                       "I\n1200 fictional\n1 1400 0 0 XUDC Ulvaron Crossing Stands\n54 11810 TWR\n"
                       "1300 47.4600000 8.5500000 0.0 gate jets X1\n"
                       "1300 47.4599770 8.5501074 8.0 gate jets X2\n99\n");
    int status = 0;
    std::string out = RunSim(
        "--xp-root '" + root.path() + "' sweep --airport XUDC --count 12 --seed 3 --starts random",
        status);
    EXPECT_EQ(status, 0) << out;
    int flipped = 0;
    for (std::size_t at = 0; (at = out.find("flipped: seed ", at)) != std::string::npos; ++at) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(line.find(" stand 'X1' from "), std::string::npos) << line;
        EXPECT_NE(line.find(": served 'X1', stop error "), std::string::npos) << line;
        EXPECT_NE(line.find(", taken over by 'X2' at "), std::string::npos) << line;
        ++flipped;
    }
    EXPECT_GT(flipped, 0) << out;
    EXPECT_NE(
        out.find("each flies again with: sweep --airport XUDC --starts random --replay SEED\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("parked: 12/12, stop error m: median "), std::string::npos) << out;
    EXPECT_NE(out.find(", flips: " + std::to_string(flipped) + ", slow: "), std::string::npos)
        << out;
}

TEST(UlvaronSim, ASweepFliesToEachStandATypeItTakes) {
    // A narrow-body stand, a wide-body stand 75 m east and a helicopter stand 150 m east.
    TempDir root;
    WriteSimulatorRoot(root,
                       "I\n1200 fictional\n1 1400 0 0 XUDW Ulvaron Wide Stands\n54 11810 TWR\n"
                       "1300 47.46 8.550 0.0 gate heavy|jets C1\n1301 C airline\n"
                       "1300 47.46 8.551 0.0 gate heavy|jets F1\n1301 F airline\n"
                       "1300 47.46 8.552 0.0 gate helos H1\n1301 B none\n99\n");
    const std::string sweep = "--xp-root '" + root.path() + "' sweep --airport XUDW ";
    struct {
        const char* aircraft;
        std::vector<std::string> flown;  // stand and type, as each replay names them
    } cases[] = {
        {"", {"stand 'C1'|aircraft A320", "stand 'F1'|aircraft A388"}},
        {"--aircraft A388 ", {"stand 'F1'|aircraft A388"}},
        {"--aircraft A320 ", {"stand 'C1'|aircraft A320", "stand 'F1'|aircraft A320"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aircraft);
        std::set<std::string> flown;
        for (int seed = 1; seed <= 8; ++seed) {
            int status = 0;
            const std::string out =
                RunSim(sweep + c.aircraft + "--replay " + std::to_string(seed), status);
            EXPECT_EQ(status, 0) << out;
            const std::string first = out.substr(0, out.find('\n'));
            flown.insert(first.substr(0, first.find(" from ")) + "|" +
                         first.substr(first.rfind(", ") + 2));
        }
        EXPECT_EQ(flown, std::set<std::string>(c.flown.begin(), c.flown.end()));
    }
    int status = 0;
    std::string out = RunSim(sweep + "--aircraft C172 --count 1", status);  // no stand for props
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("no stand of XUDW takes C172"), std::string::npos) << out;
    out = RunSim(sweep + "--aircraft ZZZZ --count 1", status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("no aircraft type 'ZZZZ' in the harness"), std::string::npos) << out;
}

TEST(UlvaronSim, ASweepFailureFliesAgainByItsSeed) {
    // Of two stands one behind the other on one line, the outer one is served first; an
    // aircraft for the inner one gets its guidance too late to stop.
    const std::string sweep =
        std::string("--xp-root '") + ULVARON_FIXTURES_DIR + "/tandem-root' sweep --airport XUDT ";
    int status = 0;
    std::string out = RunSim(sweep + "--count 12 --seed 5", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    const auto failed = out.find("failed: seed ");
    ASSERT_NE(failed, std::string::npos) << out;
    const std::string line = out.substr(failed, out.find('\n', failed) - failed);
    const std::string seed = line.substr(13, line.find(' ', 13) - 13);
    const std::string start =
        line.substr(line.find("stand '"), line.find(": served") - line.find("stand '"));
    const std::string result = line.substr(line.find("served '"));

    out = RunSim(sweep + "--replay " + seed, status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_EQ(out.find(start + "\n"), 0u) << out;
    EXPECT_NE(out.find("\nfailed: " + result + ", jetway commands: "), std::string::npos) << out;
    EXPECT_NE(out.find("  state ENGAGED\n"), std::string::npos) << out;  // shown as arrive shows it
    EXPECT_EQ(out.find("  | Ulvaron: "), std::string::npos) << out;
    // With the simulator log: the plugin's choice of stand among the lines.
    out = RunSim(sweep + "--replay " + seed + " --log", status);
    EXPECT_NE(out.find("\n  | Ulvaron: stand: "), std::string::npos) << out;
}

TEST(UlvaronSim, AStandPickedInTheWindowGreetsTheAircraftAtOnce) {
    int status = 0;
    std::string out = RunSim(kDemo + " arrive --airport XUDF --stand A2 --select A2", status);
    EXPECT_EQ(status, 0) << out;
    auto greeting = DgsLineWith(out, {"dgs  A320 ", "status 1 track 1"});
    auto tracking = out.find("state TRACK");
    ASSERT_NE(greeting, std::string::npos) << out;
    EXPECT_LT(greeting, tracking) << out;
    EXPECT_NE(out.find("jetway commands: 1"), std::string::npos) << out;
}

// The lines that show the DGS, in order.
std::vector<std::string> DgsLines(const std::string& out) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; (at = out.find("  dgs  ", at)) != std::string::npos; ++at)
        lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
}

// The DGS lines at which SLOW appears, and those at which it goes.
std::pair<std::vector<int>, std::vector<int>> SlowChanges(const std::vector<std::string>& lines) {
    std::pair<std::vector<int>, std::vector<int>> changes;
    bool was = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const bool slow = lines[i].find("SLOW") != std::string::npos;
        if (slow != was) (slow ? changes.first : changes.second).push_back(i);
        was = slow;
    }
    return changes;
}

TEST(UlvaronSim, SlowShowsOnAFastApproachOnly) {
    struct {
        const char* args;
        int slow;
    } cases[] = {
        {"arrive --airport XUDF --stand A1 --pilot --fast", 1},
        {"arrive --airport XUDF --stand B2 --fast", 1},  // the marshaller, without the pilot
        {"arrive --airport XUDF --stand A1 --pilot", 0},
        {"arrive --airport XUDF --stand B2", 0},
        {"arrive --airport XUDF --stand A1 --starts turn-in --from 70 --offset -10 --pilot", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        int status = 0;
        std::string out = RunSim(kDemo + " " + c.args, status);
        EXPECT_EQ(status, 0) << out;
        const auto [shown, gone] = SlowChanges(DgsLines(out));
        EXPECT_EQ(shown.size(), std::size_t(c.slow)) << out;
        EXPECT_EQ(gone.size(), std::size_t(c.slow)) << out;
        if (c.slow) {
            EXPECT_LT(shown[0], gone[0]) << out;
        }
        EXPECT_NE(out.find("jetway commands: 1"), std::string::npos) << out;
    }
}

TEST(UlvaronSim, FramesAreDrawnAtEachChangeSlowIncluded) {
    TempDir dir;
    int status = 0;
    std::string out = RunSim(
        kDemo + " arrive --airport XUDF --stand A1 --pilot --fast --frames '" + dir.path() + "'",
        status);
    ASSERT_EQ(status, 0) << out;
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        frames += entry.path().extension() == ".png";
    const std::vector<std::string> lines = DgsLines(out);
    EXPECT_EQ(frames, int(lines.size())) << out;
    // The frame at SLOW shows SLOW for the type; the next, with the type back, the frame before.
    const auto [shown, gone] = SlowChanges(lines);
    ASSERT_EQ(shown.size(), 1u) << out;
    ASSERT_EQ(gone, std::vector<int>{shown[0] + 1}) << out;
    auto frame = [&](int n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%03d.png", n);
        return ReadFile(dir.path() + name);
    };
    ASSERT_GT(shown[0], 0) << out;
    EXPECT_NE(frame(shown[0]), frame(shown[0] - 1));
    EXPECT_EQ(frame(shown[0] + 1), frame(shown[0] - 1));
}

TEST(UlvaronSim, PicksTheStandFromTheCockpit) {
    int status = 0;
    std::string out = RunSim(kDemo +
                                 " arrive --airport XUDF --stand A2 --press next_stand --press "
                                 "next_stand --press previous_stand --write-selected A2 "
                                 "--write-selected Z9 --pilot",
                             status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> picks;
    for (std::size_t at = 0; (at = out.find("selected stand '", at)) != std::string::npos; ++at)
        picks.push_back(out.substr(at + 16, out.find('\'', at + 16) - at - 16));
    EXPECT_EQ(picks, (std::vector<std::string>{"A1", "A2", "A1", "A2", "A2"})) << out;
    EXPECT_NE(out.find("jetway commands: 1"), std::string::npos) << out;
}

int Brightness(const obj8::Image& pic, int x, int y) {
    const std::uint8_t* p = pic.At(x, y);
    return p[0] + p[1] + p[2];
}

// Also with another library's XPCreateListBox loaded before the plugin (as another plugin's
// could be): the plugin's window still has its own list box.
TEST(UlvaronSim, DrawsTheWindowAsThePilotSeesIt) {
    struct {
        const char* what;
        std::string environment;
    } cases[] = {
        {"alone", ""},
        {"another XPCreateListBox preloaded",
         std::string("LD_PRELOAD='") + OTHER_LIST_BOX +
             "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string png = dir.path() + "window.png";
        int status = 0;
        std::string out =
            RunCommand(c.environment + "'" + ULVARON_SIM + "' " + kDemo +
                           " window --airport XUDF --select B1 --png '" + png + "' 2>&1",
                       status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("window drawn into " + png + "\n"), 0u) << out;
        obj8::Image pic;
        std::string error;
        ASSERT_TRUE(obj8::ReadPng(png, pic, error)) << error;
        ASSERT_EQ(pic.width, 250);
        ASSERT_EQ(pic.height, 450);

        // B1 is the fifth line (after Automatic, A1, A2, A3): its row, 138 to 150 pixels from
        // the window's top, is highlighted, darker than the row above it.
        const int row_middle = 90 + 12 * 4 + 6, row_above = row_middle - 12;
        EXPECT_LT(Brightness(pic, 200, row_middle), Brightness(pic, 200, row_above) - 60);
        // The title's letters are light pixels in the title bar's middle.
        int light = 0;
        for (int x = 80; x < 170; ++x)
            for (int y = 2; y < 16; ++y) light += Brightness(pic, x, y) > 600;
        EXPECT_GT(light, 40);
    }
}

}  // namespace
