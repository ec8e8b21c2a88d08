// Files that other people's tools (or nobody's) wrote, at their worst: binary garbage, huge
// lines, NUL bytes, numbers out of range, absurd names, a cut-off end, an empty file. Each
// reader gives its normal answer for what it can read and nothing else, or one clear line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airport.h"
#include "airport_testing.h"
#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

using namespace std::string_literals;

// Bytes 0x80 to 0xff, NULs, CRs and LFs, as a binary file: no line can start a row.
std::string Garbage(std::size_t n) {
    std::string bytes;
    unsigned x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        unsigned b = (x >> 16) & 0xff;
        bytes += b % 17 == 0 ? '\n' : b % 13 == 0 ? '\0' : b % 11 == 0 ? '\r' : char(b | 0x80);
    }
    return bytes;
}

const std::string kTen = std::string(10 * 1024 * 1024, 'x');  // a 10 MB line
const std::string kLongName(5000, 'N');
const char* const kField = "I\n1200 Version\n\n1 0 0 0 XTST Test Field\n54 118100 TWR\n";

// The table as "ID: [stand] lat lon hdgt; ..." and the log of the parse (without the
// "Processing" line).
struct Outcome {
    std::string table;
    std::vector<std::string> log;
};

class HostileInput : public LinkedPluginTest {
  protected:
    Outcome ParseApt(const std::string& text) {
        ResetAirportTable();
        TakeLog();
        EXPECT_TRUE(ParseAptDat(root_.Write("apt.dat", text), false));
        Outcome out;
        for (const AptAirport* a : AirportRecords()) {
            if (!out.table.empty()) out.table += "; ";
            out.table += a->id + ":";
            for (const AptStand& s : a->stands) {
                std::string name =
                    s.name.size() > 12 ? std::to_string(s.name.size()) + " bytes" : s.name;
                char pos[96];
                std::snprintf(pos, sizeof pos, " %g %g %g", s.lat, s.lon, double(s.hdgt));
                out.table += " [" + name + "]" + pos;
            }
        }
        for (const std::string& line : TakeLog())
            if (!line.starts_with("Processing ")) out.log.push_back(line);
        return out;
    }
};

TEST_F(HostileInput, AptDatGivesTheStandsItCanReadAndNothingElse) {
    struct {
        const char* what;
        std::string text;
        std::string table;
        std::vector<std::string> log;
    } cases[] = {
        {"binary garbage", Garbage(200000), "", {}},
        {"empty file", "", "", {}},
        {"a 10 MB line between two stands",
         kField + "1300 50 8 0 gate jets A1\n"s + kTen + "\n1300 50 8 0 gate jets A2\n",
         "XTST: [A1] 50 8 0 [A2] 50 8 0",
         {}},
        // A line longer than 1 MiB is skipped to its end; one of 1 MiB is still read.
        {"a 10 MB stand row is skipped",
         kField + "1300 50 8 0 gate jets "s + kTen + "\n1300 50 8 0 gate jets A2\n",
         "XTST: [A2] 50 8 0",
         {}},
        {"a stand row of 1 MiB, kept whole",
         kField + "1300 50 8 0 gate jets "s + std::string((1 << 20) - 22, 'n') + "\n",
         "XTST: [1048554 bytes] 50 8 0",
         {}},
        {"a 5000-byte stand name",
         kField + "1300 50 8 0 gate jets "s + kLongName + "\n",
         "XTST: [5000 bytes] 50 8 0",
         {}},
        // A NUL ends a row for its numbers; a name keeps its bytes, so the stand file that
        // names it reads back the same.
        {"NUL bytes",
         kField + "1300 50 8\0 0 gate jets A1\n1300 50 8 0 gate jets B\0\n"s,
         "XTST: [B\0] 50 8 0"s,
         {}},
        {"1e999, nan and inf give no stand",
         kField + "1300 1e999 8 0 gate jets A1\n1300 nan 8 0 gate jets A2\n"
                  "1300 50 -inf 0 gate jets A3\n1300 50 8 infinity gate jets A4\n"
                  "1300 50 8 1e39 gate jets A5\n1300 50 8 -nan gate jets A6\n"s,
         "",
         {}},
        {"the file ends in the middle of a stand row",
         kField + "1300 50 8 0 gate jets A1\n1300 50.0"s,
         "XTST: [A1] 50 8 0",
         {}},
        {"the file ends in the middle of the name",
         kField + "1300 50 8 0 gate jets A1"s,
         "XTST: [A1] 50 8 0",
         {}},
        {"an airport row without an id",
         "1 0 0 0\n54 118100 TWR\n1300 50 8 0 gate jets A1\n",
         "",
         {"could not locate airport id '1 0 0 0'"}},
        {"1302 icao_code renames to an id with a path separator",
         kField + "1302 icao_code ../X\n1300 50 8 0 gate jets A1\n"s,
         "../X: [A1] 50 8 0",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out = ParseApt(c.text);
        EXPECT_EQ(out.table, c.table);
        EXPECT_EQ(out.log, c.log);
    }
}

// An id that could leave the configuration folder names no file: one line, nothing read or
// written, and the airport is served all the same.
TEST_F(HostileInput, ARenamedIdWithAPathSeparatorNamesNoFile) {
    for (const char* id : {"../X", "A/B", "C\\D"}) {
        SCOPED_TRACE(id);
        ParseApt(kField + "1302 icao_code "s + id + "\n1300 50 8 0 gate jets A1\n");
        std::unique_ptr<Airport> a = Airport::LoadAirport(id);
        ASSERT_NE(a, nullptr);
        a->SetSelectedStand(0);
        a->FindNearestStand();
        ASSERT_EQ(AirportTestAccess::active_stand(*a), 0);
        a->SetDgsType(kVDGS);  // a change that would be written
        EXPECT_TRUE(AirportTestAccess::user_cfg_changed(*a));
        a.reset();
        std::vector<std::string> log = TakeLog();
        const std::string no_file =
            "airport id '"s + id + "' can't name a file: no stand configuration is read or written";
        EXPECT_EQ(LinesStartingWith(log, no_file), std::vector<std::string>{no_file});
        EXPECT_EQ(LinesWith(log, "cfg written"), std::vector<std::string>{});
    }
}

TEST_F(HostileInput, StandFileKeepsItsValidLinesAndNamesEachBadOne) {
    struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;  // the entries kept
        int invalid_lines;               // each named by one "invalid line" entry in the log
    } cases[] = {
        {"binary garbage", Garbage(20000), {}, 20},
        {"empty file", "", {}, 0},
        {"a 10 MB line among good ones, skipped",
         "V, 10, A1\n" + kTen + "\nM, 12, A2\n",
         {"A1", "A2"},
         0},
        {"NUL bytes", "V, 10\0, A1\nV, 10, A\0B\n"s, {"A\0B"s}, 1},
        {"1e999 and nan", "V, 1e999, A1\nV, nan, A2\nV, -nan, A3\nV, inf, A4\n", {}, 4},
        {"a 5000-byte name", "V, 10, " + kLongName + "\n", {kLongName}, 0},
        {"the file ends in the middle of a row", "V, 10, A1\nV, 1", {"A1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLog();
        StandCfg cfg;
        LoadCfg(root_.Write("XTST.cfg", c.text), cfg);
        std::vector<std::string> names;
        for (const auto& entry : cfg) names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        std::vector<std::string> log = TakeLog();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log[0].starts_with("Loading config from '"));
        // At most 20 lines name bad lines; one more counts the rest.
        if (log.size() > 21) {
            EXPECT_TRUE(log.back().ends_with(" more lines like 'invalid line' left out for '" +
                                             root_.path() + "XTST.cfg'"))
                << log.back();
            log.pop_back();
        }
        for (std::size_t i = 1; i < log.size(); ++i) {
            EXPECT_TRUE(log[i].starts_with("invalid line: '")) << log[i];
            EXPECT_LE(log[i].size(), 1020u);  // a huge line is cut, never the log
        }
        EXPECT_EQ(int(log.size()) - 1, c.invalid_lines);
    }
}

TEST_F(HostileInput, AircraftFileGivesThePilotEyeOrNone) {
    struct {
        const char* what;
        std::string text;
        bool valid;
        float pe_y_ft;
    } cases[] = {
        {"binary garbage", Garbage(200000), false, 0},
        {"empty file", "", false, 0},
        {"a 10 MB line before it", kTen + "\nP acf/_pe_xyz/1 10\n", true, 10},
        {"NUL in the number",
         "P acf/_pe_xyz/1 1\0"
         "2\n"s,
         true, 1},
        {"1e999", "P acf/_pe_xyz/1 1e999\n", true, NAN},
        {"nan", "P acf/_pe_xyz/1 nan\n", true, NAN},
        {"no number", "P acf/_pe_xyz/1 \n", false, 0},
        {"ends in the middle of the row", "P acf/_pe_xyz/1", false, 0},
    };
    const std::string acf = root_.path() + "hostile.acf";
    sim::SetAircraftModel(acf);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root_.Write("hostile.acf", c.text);
        plane.PlaneLoadedCb();
        EXPECT_EQ(plane.pe_y_0_valid, c.valid);
        if (std::isnan(c.pe_y_ft)) {
            EXPECT_TRUE(std::isnan(plane.pe_y_0));
        } else if (c.valid) {
            EXPECT_FLOAT_EQ(plane.pe_y_0, c.pe_y_ft * 0.3048f);
        }
        TakeLog();
    }
}

TEST_F(HostileInput, ExceptionListFindsOnlyAWholeLine) {
    struct {
        const char* what;
        std::string text;
        bool found;
    } cases[] = {
        {"binary garbage", Garbage(200000), false},
        {"empty file", "", false},
        {"a 10 MB line before it", kTen + "\nA320\n", true},
        {"NUL after the designator", "A320\0\n"s, false},
        {"ends in the middle of the line", "B738\nA32", false},
        {"the last line without its end", "B738\r\nA320", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindIcaoInFile("A320", root_.Write("list.txt", c.text)), c.found);
        TakeLog();
    }
}

// The pack list names the same pack twice and a folder that does not exist: each airport is
// read once, its stands counted once, and the missing folder is passed over.
TEST_F(HostileInput, PackListWithADuplicateAndAMissingFolder) {
    root_.Write("Custom Scenery/Pack A/Earth nav data/apt.dat",
                kField + "1300 50 8 0 gate jets A1\n1300 50 8 0 gate jets A2\n"s);
    root_.Write("Global Scenery/Global Airports/Earth nav data/apt.dat", "I\n1200 Version\n\n99\n");
    root_.Write("Custom Scenery/scenery_packs.ini",
                "I\n1000 Version\nSCENERY\n\nSCENERY_PACK Custom Scenery/Pack A/\n"
                "SCENERY_PACK Custom Scenery/Nowhere/\nSCENERY_PACK Custom Scenery/Pack A/\n"
                "SCENERY_PACK " +
                    kTen + "\n" + Garbage(1000) + "\nSCENERY_PACK *GLOBAL_AIRPORTS*\n");
    ResetAirportTable();
    TakeLog();
    ASSERT_TRUE(AptAirport::CollectAirports(root_.path()));
    EXPECT_EQ(AirportRecords().size(), 1u);
    EXPECT_EQ(CollectedStandCount(), 2);
    std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().starts_with("CollectAirports: # of airports: 1, # of stands: 2, "))
        << log.back();
}

}  // namespace
