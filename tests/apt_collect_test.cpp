// The scenery pack list and the collection of airports from a simulator root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "test_support.h"

namespace {

// Cases append their pack lines straight after this text, so it must end with the blank line that
// closes the header.
const std::string kIniHeader = "I\n1000 Version\nSCENERY\n\n";
// Relative to the simulator root, with no leading slash: the tests join it to a root path that
// already ends in one.
const std::string kIniPath = "Custom Scenery/scenery_packs.ini";
const std::string kGlobalAptDat = "Global Scenery/Global Airports/Earth nav data/apt.dat";

// Each line is the only pack line of its file, so an empty list means that this very line was
// passed over. The two z_ao_eur cases differ only in the folder before the name, and the two bare
// SCENERY_PACK cases only in the blank at the end: with it the path is empty and gives the root
// itself, without it there is no entry.
TEST(SceneryPacks, TakesEnabledPacksAsAbsoluteDirectories) {
    struct {
        const char* line;
        std::vector<std::string> paths;  // "$" stands for the simulator root
    } cases[] = {
        {"SCENERY_PACK Custom Scenery/My Airport/", {"$Custom Scenery/My Airport/"}},
        {"SCENERY_PACK *GLOBAL_AIRPORTS*", {}},
        {"SCENERY_PACK /data/packs/Field/", {"/data/packs/Field/"}},
        {"SCENERY_PACK D:\\Packs\\Field\\", {"D:/Packs/Field/"}},
        {"SCENERY_PACK Custom Scenery\\Win Field\\", {"$Custom Scenery/Win Field/"}},
        {"SCENERY_PACK Custom Scenery/z_ao_eur/", {}},
        {"SCENERY_PACK z_ao_eur/", {"$z_ao_eur/"}},
        {"SCENERY_PACK ", {"$"}},
        {"SCENERY_PACK", {}},
        {"SCENERY_PACK_DISABLED Custom Scenery/Off/", {}},
        {"  SCENERY_PACK Custom Scenery/Indented/", {}},
    };
    TempDir root;
    for (const auto& c : cases) {
        // With CRLF a carriage return stands before the line end; if it were kept, it would become
        // the last character of the path and the comparison would fail.
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (crlf ? " (CRLF)" : " (LF)"));
            std::string ini = kIniHeader + c.line + "\n";
            root.Write(kIniPath, crlf ? WithCrLf(ini) : ini);
            std::vector<std::string> expected;
            // Takes a copy of each path, since the root is known only at run time: "$z_ao_eur/"
            // becomes the root followed by "z_ao_eur/", and "$" alone becomes just the root.
            for (std::string p : c.paths)
                expected.push_back(p[0] == '$' ? root.path() + p.substr(1) : p);
            EXPECT_EQ(SceneryPacks(root.path()).sc_paths, expected);
        }
    }
    // Checked once for all 22 rounds: the lines that are passed over must be passed over silently
    // too.
    EXPECT_TRUE(TakeLog().empty());
}

TEST(SceneryPacks, KeepsTheOrderOfTheFile) {
    TempDir root;
    root.Write(kIniPath,
               kIniHeader + "SCENERY_PACK B/\nSCENERY_PACK *GLOBAL_AIRPORTS*\nSCENERY_PACK A/\n");
    // B stays before A, so the list is not sorted, and the global line between them leaves no gap
    // or empty entry.
    EXPECT_EQ(SceneryPacks(root.path()).sc_paths,
              (std::vector<std::string>{root.path() + "B/", root.path() + "A/"}));
}

TEST(SceneryPacks, MissingFileGivesAnEmptyListAndOneLine) {
    TempDir root;
    // Empties the log, so that the exact comparison below sees only what this test causes.
    TakeLog();
    EXPECT_TRUE(SceneryPacks(root.path()).sc_paths.empty());
    // The root ends in a slash and the message adds another, so the expected text holds a double
    // slash before "Custom Scenery".
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"Can't open '" + root.path() + "/" + kIniPath + "'"});
}

using Collect = FreshAirportTable;

// The served stands of `id`, "-" when it is not served.
std::string ServedStands(const std::string& id) {
    // An airport that was read but is ignored also comes back as null here, so "-" does not tell
    // it from one that was never read.
    const AptAirport* a = AptAirport::LookupAirport(id);
    if (!a) return "-";
    std::string names;
    // Joins the names in the order the airport holds them, so an expected "H1,H2" checks the order
    // as well as the set.
    for (const AptStand& s : a->stands) names += (names.empty() ? "" : ",") + s.name;
    return names;
}

// The two groups capture the counts. The times differ from run to run, so only their form is
// matched, with three decimals.
const std::regex kStatistics(R"(CollectAirports: # of airports: (\d+), # of stands: (\d+), )"
                             R"(CPU: \d+\.\d{3}s, elapsed: \d+\.\d{3}s)");

TEST_F(Collect, ReadsPacksInPriorityOrderThenTheGlobalAirports) {
    const std::string root = std::string(ULVARON_FIXTURES_DIR) + "/collect-root/";
    ASSERT_TRUE(AptAirport::CollectAirports(root));
    // Taken before the look-ups below, which can add lines of their own; the statistics must still
    // be the last line when log.back() is read.
    std::vector<std::string> log = TakeLog();

    struct {
        const char* id;
        const char* stands;
    } cases[] = {
        {"XAAA", "A-pack"},    // the pack wins over the global airports
        {"XBBB", "B-global"},  // the pack's version has no tower: the global one is taken
        {"XCCC", "-"},         // no_ulvaron.txt: ignored, and blocks the global version
        {"XDDD", "-"},         // sam.xml
        {"XEEE", "E-pack"},    // sam.xml with use_ulvaron; listed after the global line
        {"XFFF", "-"},         // no_ulvaron wins over use_ulvaron.txt
        {"XGGG", "-"},         // a marker folder counts
        {"XHHH", "H1,H2"},    {"XZZZ", "-"},  // a disabled pack is not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ServedStands(c.id), c.stands);
    }

    const std::string packs = root + "Custom Scenery/";
    // The whole list is compared, so a line for the disabled pack would fail it. E comes before
    // the global file although its line in the ini follows the global one: the place of that line
    // does not matter.
    EXPECT_EQ(LinesStartingWith(log, "Processing '"),
              (std::vector<std::string>{
                  "Processing '" + packs + "A First/Earth nav data/apt.dat'",
                  "Processing '" + packs + "B No Tower/Earth nav data/apt.dat'",
                  "Processing '" + packs + "C No Ulvaron/Earth nav data/apt.dat'",
                  "Processing '" + packs + "D SAM/Earth nav data/apt.dat'",
                  "Processing '" + packs + "E SAM Use/Earth nav data/apt.dat'",
                  "Processing '" + packs + "F SAM Use No/Earth nav data/apt.dat'",
                  "Processing '" + packs + "G Folder Marker/Earth nav data/apt.dat'",
                  "Processing '" + root + kGlobalAptDat + "'",
              }));
    // Ignored airports count among the airports, not among the stands.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log.back(), m, kStatistics)) << log.back();
    // XAAA to XHHH, each counted once even where both a pack and the global file have it. The
    // stands are A-pack, B-global, E-pack, H1 and H2.
    EXPECT_EQ(m[1], "8");
    EXPECT_EQ(m[2], "5");
}

TEST_F(Collect, WithoutCustomSceneryTheGlobalAirportsAreStillRead) {
    TempDir root;
    // Row 1 opens the airport, row 54 gives it the tower it needs to be taken, and row 1300 adds a
    // stand whose name is the last field.
    root.Write(kGlobalAptDat, "I\n1100\n\n1 0 0 0 XHHH H\n54 1 T\n1300 1 2 3 g j H1\n");
    struct {
        const char* what;
        const char* ini;  // null: no scenery_packs.ini
        std::vector<std::string> first_lines;
    } cases[] = {
        {"only the global line",
         "SCENERY_PACK *GLOBAL_AIRPORTS*\n",
         {"Can't collect scenery_packs.ini"}},
        {"no scenery_packs.ini",
         nullptr,
         {"Can't open '" + root.path() + "/" + kIniPath + "'", "Can't collect scenery_packs.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table outlives a round of the loop; without this, XHHH from the first case could
        // satisfy the second.
        ResetAirportTable();
        // Removing a file that does not exist is no error, which the first round relies on. In the
        // second it takes away the file of the first, as a null ini writes none.
        std::filesystem::remove(root.path() + kIniPath);
        if (c.ini) root.Write(kIniPath, kIniHeader + c.ini);
        EXPECT_TRUE(AptAirport::CollectAirports(root.path()));
        // Done before the log is taken, so the line count below also requires that this successful
        // look-up logs nothing.
        EXPECT_EQ(ServedStands("XHHH"), "H1");
        std::vector<std::string> log = TakeLog();
        // The two more are the "Processing" line of the global file and the statistics. It has to
        // be an ASSERT, because the range built next would run past the end of a shorter log.
        ASSERT_EQ(log.size(), c.first_lines.size() + 2);
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.first_lines.size()),
                  c.first_lines);
        EXPECT_TRUE(std::regex_match(log.back(), kStatistics)) << log.back();
    }
}

TEST_F(Collect, FailsWithoutTheGlobalAirportsFile) {
    TempDir root;
    root.Write(kIniPath, kIniHeader + "SCENERY_PACK Custom Scenery/A/\n");
    root.Write("Custom Scenery/A/Earth nav data/apt.dat",
               "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n");
    EXPECT_FALSE(AptAirport::CollectAirports(root.path()));
    // The pack is read before the failure shows, but neither a line for the global file nor the
    // statistics follow.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Processing '" + root.path() +
                                                  "Custom Scenery/A/Earth nav data/apt.dat'"});
}

TEST_F(Collect, AMarkerThatCannotBeExaminedCountsAsAbsent) {
    TempDir root;
    root.Write(kIniPath, kIniHeader + "SCENERY_PACK Custom Scenery/A/\n");
    root.Write("Custom Scenery/A/Earth nav data/apt.dat",
               "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n");
    // Empty is enough: the file has to exist for the collection to succeed, but needs no airports.
    root.Write(kGlobalAptDat, "");
    // A link to itself: examining it fails with an error rather than "not found".
    std::filesystem::create_symlink("no_ulvaron", root.path() + "Custom Scenery/A/no_ulvaron");
    EXPECT_TRUE(AptAirport::CollectAirports(root.path()));
    // Had the failed check counted as a marker, the airport would be ignored, as XGGG is in the
    // fixture, and this would give "-".
    EXPECT_EQ(ServedStands("XAAA"), "A1");
}

// The global airports are read beside the packs but go into the table, and into the log, as
// if read after them.
TEST_F(Collect, TheGlobalAirportsComeAfterThePacksInTheTableAndTheLog) {
    TempDir root;
    root.Write(kIniPath, kIniHeader + "SCENERY_PACK Custom Scenery/A/\n");
    const std::string pack = "Custom Scenery/A/Earth nav data/apt.dat";
    // The first row has no id and gives a log line. The global file ends with the same row, so the
    // order of the log shows which file each complaint belongs to.
    root.Write(pack,
               "1 0 0 0\n1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A-pack\n"
               "1 0 0 0 XBBB B\n54 1 T\n1300 1 2 3 g j B-pack\n");
    // XAAA is known by its id and skipped at once. XCCC is not yet known, so it is read, and only
    // its 1302 row turns it into XBBB, after which nothing is left under XCCC.
    root.Write(kGlobalAptDat,
               "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A-global\n"  // the pack's id: passed over
               "1 0 0 0 XCCC C\n1302 icao_code XBBB\n54 1 T\n1300 1 2 3 g j C-global\n"
               "1 0 0 0\n");
    ASSERT_TRUE(AptAirport::CollectAirports(root.path()));
    EXPECT_EQ(ServedStands("XAAA"), "A-pack");
    EXPECT_EQ(ServedStands("XBBB"), "C-global");  // renamed onto the pack's entry, it replaces it
    EXPECT_EQ(ServedStands("XCCC"), "-");
    TakeLog();  // the look-ups' lines
    // A second collection from an empty table gives a log free of look-up lines, which can be
    // compared line by line.
    ResetAirportTable();
    ASSERT_TRUE(AptAirport::CollectAirports(root.path()));
    std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 5u);
    // The skipped XAAA and the replaced XBBB leave no line of their own here.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.end() - 1),
              (std::vector<std::string>{
                  "Processing '" + root.path() + pack + "'",
                  "could not locate airport id '1 0 0 0'",
                  "Processing '" + root.path() + kGlobalAptDat + "'",
                  "could not locate airport id '1 0 0 0'",
              }));
    EXPECT_TRUE(std::regex_match(log.back(), kStatistics)) << log.back();
}

// Long pack lists have their look-ups shared among threads; the packs are still read in order.
TEST_F(Collect, ManyPacksAreReadInPriorityOrder) {
    TempDir root;
    std::string ini = kIniHeader;
    std::vector<std::string> processing;
    const int with_airports[] = {5, 77, 150, 299};  // in different shares of the list
    for (int i = 0; i < 300; ++i) {
        const std::string pack = "Custom Scenery/P" + std::to_string(i) + "/";
        ini += "SCENERY_PACK " + pack + "\n";
        if (std::find(std::begin(with_airports), std::end(with_airports), i) ==
            std::end(with_airports)) {
            // The folder exists but has no apt.dat, so the pack must be dropped without a
            // "Processing" line.
            root.Write(pack + "terrain/t.ter", "");
            continue;
        }
        // Each of the four packs has the same airport with a different stand name, so the name
        // served tells which pack won.
        root.Write(pack + "Earth nav data/apt.dat",
                   "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j P" + std::to_string(i) + "\n");
        processing.push_back("Processing '" + root.path() + pack + "Earth nav data/apt.dat'");
    }
    root.Write(kIniPath, ini);
    root.Write(kGlobalAptDat, "");
    processing.push_back("Processing '" + root.path() + kGlobalAptDat + "'");
    ASSERT_TRUE(AptAirport::CollectAirports(root.path()));
    EXPECT_EQ(LinesStartingWith(TakeLog(), "Processing '"), processing);
    // Pack 5 stands first in the list, so 77, 150 and 299 find XAAA already taken, whichever
    // thread finished its look-ups first.
    EXPECT_EQ(ServedStands("XAAA"), "P5");
}

}  // namespace
