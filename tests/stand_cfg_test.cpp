// The per-airport stand configuration files: the reader, the choice between the user's
// and the shipped copy, and the writer of the user's copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "airport.h"
#include "airport_testing.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

namespace fs = std::filesystem;
using T = AirportTestAccess;

// J1 has a jetway whose cab ends about 6 m behind it; the others have none. "Gate 5 " ends
// in a blank.
const char* const kField =
    "1 0 0 0 XTST Test Field\n54 118100 TWR\n"
    "1300 50.0 8.0 0 gate jets A1\n"
    "1300 50.0 8.001 0 gate jets A2\n"
    "1300 50.0 8.002 0 gate jets Gate 5\n"
    "1300 50.0 8.003 0 gate jets Gate 5 \n"
    "1300 50.0 8.004 0 gate jets J1\n"
    "1500 49.9999 8.004 0.0 3 1 0 5 0\n";

// Every file the writer tests compare byte for byte starts with these two lines. Both begin with
// "#", so the reader passes over them without a log line when the file is loaded again.
const std::string kHeader =
    "# type, dgs_dist, stand_name\n# type = M or V, dgs_dist = dist from parking pos in m\n";

// What a configuration entry can change about one stand. The tests keep these in maps keyed by
// stand name, so expected settings are written as the defaults plus a few differences.
struct Setting {
    int type;
    float dist;
};

// Each test puts files in the user's or the shipped folder, loads the airport, and then compares
// its stands and the captured log with what those files should give. Airports() sets the airport
// data, so it has to run before Load().
class StandCfgTest : public LinkedPluginTest {
  protected:
    void SetUp() override {
        LinkedPluginTest::SetUp();
        sim::SetReferencePoint(50.0, 8.0);
        Airports(kField);
    }

    // The folder and file name are joined without a separator, so both folder strings must already
    // end in one.
    std::string UserFile() const { return user_cfg_dir + "XTST.cfg"; }
    std::string SysFile() const { return sys_cfg_dir + "XTST.cfg"; }

    // Writes (or, for null, removes) a configuration file.
    void Put(const std::string& path, const char* text) const {
        // The error_code overload keeps a missing file from throwing. Removing first also matters
        // when the path is a symbolic link: the link itself goes, and the text is not written
        // through it. The path must lie below root_.path(), because that prefix is cut off by
        // length before Write() gets the rest.
        std::error_code ec;
        fs::remove(path, ec);
        if (text) root_.Write(path.substr(root_.path().size()), text);
    }

    // A failed load is recorded but does not end the test, as EXPECT_NE lets this helper return
    // the null pointer to its caller.
    static std::unique_ptr<Airport> Load(const std::string& id = "XTST") {
        auto a = Airport::LoadAirport(id);
        EXPECT_NE(a, nullptr);
        return a;
    }

    // The match is exact, so "Gate 5" and "Gate 5 " are different stands. With two stands of one
    // name the lower index is returned. An unknown name records a failure and yields 0, which
    // keeps the result usable as an index.
    static int Index(const Airport& a, const std::string& name) {
        for (int i = 0; i < a.nstands(); ++i)
            if (std::get<1>(a.GetStand(i)) == name) return i;
        ADD_FAILURE() << "no stand '" << name << "'";
        return 0;
    }

    // Every stand's type and recorded distance, by name.
    static std::map<std::string, Setting> Settings(Airport& a) {
        std::map<std::string, Setting> settings;
        for (int i = 0; i < a.nstands(); ++i) {
            const Stand& s = a.stand(i);
            // The recorded distance and the one in use agree only while no eye cap applies, which
            // is why this helper suits the plain fixture. In the writer fixture a marshaller stand
            // shows 8.6 m in use against 25 m recorded.
            EXPECT_EQ(T::marshaller_max_dist(s), s.dgs_dist()) << s.name();
            settings[s.name()] = {s.dgs_type(), s.dgs_dist()};
        }
        return settings;
    }

    // What the stands of kField get with no configuration file. J1 is the only one near a jetway,
    // hence VDGS at 15 m where the others have a marshaller at 25 m. Tests start from this map and
    // overwrite the entries a file changes.
    static std::map<std::string, Setting> Defaults() {
        return {{"A1", {kMarshaller, 25.0f}},
                {"A2", {kMarshaller, 25.0f}},
                {"Gate 5", {kMarshaller, 25.0f}},
                {"Gate 5 ", {kMarshaller, 25.0f}},
                {"J1", {kVDGS, 15.0f}}};
    }

    // The log lines of the configuration reader and the lookup.
    static std::vector<std::string> CfgLog() {
        // TakeLog() also empties the log, so a test calls it once before loading to drop older
        // lines. The order of the kept lines is preserved, which lets the tests check that reading
        // comes before lookup.
        std::vector<std::string> lines;
        for (const std::string& line : TakeLog())
            if (line.starts_with("Loading config") || line.starts_with("invalid line") ||
                line.starts_with("found in config"))
                lines.push_back(line);
        return lines;
    }

    // Makes stand `idx` the active one, as the docking does when it is selected.
    static void Activate(Airport& a, int idx) {
        // The selection must come before the search, which then settles on the selected stand. A
        // failing ASSERT_EQ leaves only this helper, not the test that called it.
        a.SetSelectedStand(idx);
        a.FindNearestStand();
        ASSERT_EQ(T::active_stand(a), idx);
    }
};

void ExpectSettings(const std::map<std::string, Setting>& actual,
                    const std::map<std::string, Setting>& expected) {
    // Equal sizes together with every expected name being present mean that the two maps have the
    // same names, so a surplus stand fails as well.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [name, setting] : expected) {
        SCOPED_TRACE("stand '" + name + "'");
        ASSERT_TRUE(actual.contains(name));
        EXPECT_EQ(actual.at(name).type, setting.type);
        EXPECT_FLOAT_EQ(actual.at(name).dist, setting.dist);
    }
}

// Pins down the line format: an upper-case M or V in the first column, a comma, a distance from 8
// to 30 m with both ends included, a comma, and a name that is not empty. Blanks may follow a
// comma but not precede one.
TEST_F(StandCfgTest, ReaderAcceptsOnlyTheExactEntryShape) {
    struct Case {
        // Without its line end, which the loop below appends.
        std::string line;
        std::vector<std::string> logged;  // after the "Loading config" line
        // Only the stands that differ from Defaults(); an empty map means that the line had no
        // effect.
        std::map<std::string, Setting> changed;
    };
    // The number closing an "invalid line" message tells how far reading got: 2 when a type letter
    // and a number were found, even if their values are refused, 1 when no distance was reached,
    // and -1 for the empty text a lone "\r" leaves. A truly empty line and a "#" line are skipped
    // silently. "V, 20.0, A1, east" is valid but names a stand "A1, east" that the airport lacks,
    // so it logs neither an error nor a match.
    const std::vector<Case> cases = {
        {"V,  20.0, A1", {"found in config 'A1', 1, 20.0"}, {{"A1", {kVDGS, 20.0f}}}},
        {"V,20,A1", {"found in config 'A1', 1, 20.0"}, {{"A1", {kVDGS, 20.0f}}}},
        {"V, 20.0,A1", {"found in config 'A1', 1, 20.0"}, {{"A1", {kVDGS, 20.0f}}}},
        {"V, 20.0,   A1", {"found in config 'A1', 1, 20.0"}, {{"A1", {kVDGS, 20.0f}}}},
        {"V, +2e1, A1", {"found in config 'A1', 1, 20.0"}, {{"A1", {kVDGS, 20.0f}}}},
        {"M, 12.5, Gate 5 ",
         {"found in config 'Gate 5 ', 0, 12.5"},
         {{"Gate 5 ", {kMarshaller, 12.5f}}}},
        {"M, 12.5, Gate 5",
         {"found in config 'Gate 5', 0, 12.5"},
         {{"Gate 5", {kMarshaller, 12.5f}}}},
        {"M, 8.0, A1", {"found in config 'A1', 0, 8.0"}, {{"A1", {kMarshaller, 8.0f}}}},
        {"V, 30.0, A1", {"found in config 'A1', 1, 30.0"}, {{"A1", {kVDGS, 30.0f}}}},
        {"M, 12.0, J1", {"found in config 'J1', 0, 12.0"}, {{"J1", {kMarshaller, 12.0f}}}},
        {"V, 20.0, A1, east", {}, {}},  // the whole rest is the name
        {"v, 20.0, A1", {"invalid line: 'v, 20.0, A1' 2"}, {}},
        {"X, 20.0, A1", {"invalid line: 'X, 20.0, A1' 2"}, {}},
        {"V, 7.9, A1", {"invalid line: 'V, 7.9, A1' 2"}, {}},
        {"V, 30.1, A1", {"invalid line: 'V, 30.1, A1' 2"}, {}},
        {"V, -20.0, A1", {"invalid line: 'V, -20.0, A1' 2"}, {}},
        {"V, nan, A1", {"invalid line: 'V, nan, A1' 2"}, {}},
        {"V, 20.0 , A1", {"invalid line: 'V, 20.0 , A1' 2"}, {}},
        {"V, 20.0, ", {"invalid line: 'V, 20.0, ' 2"}, {}},
        {"V, 20.0,", {"invalid line: 'V, 20.0,' 2"}, {}},
        {"V, abc, A1", {"invalid line: 'V, abc, A1' 1"}, {}},
        {" V, 20.0, A1", {"invalid line: ' V, 20.0, A1' 1"}, {}},
        {"V", {"invalid line: 'V' 1"}, {}},
        {"\r", {"invalid line: '' -1"}, {}},
        {"# V, 20.0, A1", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line '" + c.line + "'");
        Put(UserFile(), (c.line + "\n").c_str());
        TakeLog();
        auto a = Load();
        std::vector<std::string> expected = {"Loading config from '" + UserFile() + "'"};
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        EXPECT_EQ(CfgLog(), expected);
        std::map<std::string, Setting> settings = Defaults();
        // Laying the changes over the defaults makes the comparison cover the untouched stands
        // too, so an entry for "Gate 5 " that leaked into "Gate 5" would be caught.
        for (const auto& [name, setting] : c.changed) settings[name] = setting;
        ExpectSettings(Settings(*a), settings);
    }
}

// A1 appears twice, first as V at 20.0 and then as M at 10.0, and the second must win in both type
// and distance. J1's first line has a distance in range, so its type letter X alone makes it
// invalid, and the valid line after it still counts.
TEST_F(StandCfgTest, CrLfReadsLikeLfAndTheLaterEntryWins) {
    const std::string lf =
        "# type, dgs_dist, stand_name\n"
        "V,  20.0, A1\n"
        "M,  12.0, A2\n"
        "X, 9.0, J1\n"
        "M,  10.0, A1\n"
        "V,  22.0, J1\n";
    std::string no_last_end = WithCrLf(lf);
    // Cuts the final "\r\n", two bytes, so the last entry ends at the end of the file and must
    // still be read.
    no_last_end.resize(no_last_end.size() - 2);
    // The invalid line is reported while the file is read, the matches afterwards as stands are
    // looked up. So A1 is logged once with its final 10.0, and the order is that of the stands,
    // not of the file.
    const std::vector<std::string> expected_log = {
        "Loading config from '" + UserFile() + "'",
        "invalid line: 'X, 9.0, J1' 2",
        "found in config 'A1', 0, 10.0",
        "found in config 'A2', 0, 12.0",
        "found in config 'J1', 1, 22.0",
    };
    std::map<std::string, Setting> expected = Defaults();
    expected["A1"] = {kMarshaller, 10.0f};
    expected["A2"] = {kMarshaller, 12.0f};
    expected["J1"] = {kVDGS, 22.0f};
    for (const std::string& text : {lf, WithCrLf(lf), no_last_end}) {
        SCOPED_TRACE(text);
        Put(UserFile(), text.c_str());
        TakeLog();
        auto a = Load();
        EXPECT_EQ(CfgLog(), expected_log);
        ExpectSettings(Settings(*a), expected);
    }
}

// The two files are never merged. One valid entry in the user's file is enough to keep the shipped
// one from being read; a user file holding only comments or invalid lines counts as having no
// entry.
TEST_F(StandCfgTest, UserFileWithAnEntryHidesTheSystemFile) {
    const char* const sys = "M,  12.0, A1\nM,  11.0, A2\nV,  21.0, J1\n";
    std::map<std::string, Setting> from_sys = Defaults();
    from_sys["A1"] = {kMarshaller, 12.0f};
    from_sys["A2"] = {kMarshaller, 11.0f};
    from_sys["J1"] = {kVDGS, 21.0f};
    // A2 and J1 keep their defaults here although the shipped file has entries for them.
    std::map<std::string, Setting> from_user = Defaults();
    from_user["A1"] = {kVDGS, 20.0f};
    const std::vector<std::string> sys_log = {
        "Loading config from '" + SysFile() + "'",
        "found in config 'A1', 0, 12.0",
        "found in config 'A2', 0, 11.0",
        "found in config 'J1', 1, 21.0",
    };
    const std::string user_loading = "Loading config from '" + UserFile() + "'";

    // The Z9 case shows that the entry need not match a stand of this airport: the shipped file
    // stays unread, and all stands keep their defaults. In the invalid case, "V, 99, A2" fails on
    // the 30 m limit.
    struct {
        const char* what;
        const char* user;
        const char* sys;
        std::vector<std::string> log;  // before the system file's lines
        bool sys_read;
        std::map<std::string, Setting> settings;
    } cases[] = {
        {"one valid user entry",
         "V,  20.0, A1\n",
         sys,
         {user_loading, "found in config 'A1', 1, 20.0"},
         false,
         from_user},
        {"a user entry for no stand of the airport",
         "V,  20.0, Z9\n",
         sys,
         {user_loading},
         false,
         Defaults()},
        {"only comments",
         "# type, dgs_dist, stand_name\n\n#V,  20.0, A1\n",
         sys,
         {user_loading},
         true,
         from_sys},
        {"only invalid lines",
         "v, 20.0, A1\nV, 99, A2\n",
         sys,
         {user_loading, "invalid line: 'v, 20.0, A1' 2", "invalid line: 'V, 99, A2' 2"},
         true,
         from_sys},
        {"no user file", nullptr, sys, {}, true, from_sys},
        {"no file at all", nullptr, nullptr, {}, false, Defaults()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null text removes the file, so nothing from the previous case remains to be found.
        Put(UserFile(), c.user);
        Put(SysFile(), c.sys);
        TakeLog();
        auto a = Load();
        std::vector<std::string> log = c.log;
        if (c.sys_read) log.insert(log.end(), sys_log.begin(), sys_log.end());
        EXPECT_EQ(CfgLog(), log);
        ExpectSettings(Settings(*a), c.settings);
    }
}

// --- The writer -------------------------------------------------------------------------

// Stands B1, A10, A2 and Ä1 (the letter as two UTF-8 bytes, above every ASCII byte), and a
// second B1; A10 has a jetway.
const char* const kWriterField =
    "1 0 0 0 XTST Test Field\n54 118100 TWR\n"
    "1300 50.0 8.0 0 gate jets B1\n"
    "1300 50.0 8.001 0 gate jets A10\n"
    "1300 50.0 8.002 0 gate jets A2\n"
    "1300 50.0 8.003 0 gate jets \xC3\x84"
    "1\n"
    "1300 50.0 8.004 0 gate jets B1\n"
    "1500 49.9999 8.001 0.0 3 1 0 5 0\n";

// Replaces the airport of the base fixture with one that has two stands of the same name, and puts
// the eye cap in force so that the distance in use and the recorded one can be told apart in the
// written file.
class StandCfgWriterTest : public StandCfgTest {
  protected:
    void SetUp() override {
        StandCfgTest::SetUp();
        Airports(kWriterField);
        // The pilot's eye 2 m above the ground keeps marshallers within 8.6 m.
        plane.pe_y_0 = 2.0f;
        plane.pe_y_0_valid = true;
    }

    static std::vector<std::string> DirEntries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// After one change to one stand, the whole airport is written, a line for each name. Each case
// checks the file twice: after an explicit flush, and after the airport object is destroyed.
TEST_F(StandCfgWriterTest, ChangedAirportWritesEveryStandInNameOrder) {
    enum Action {
        kMoveCloser,
        kCycle
    };
    // Moving closer takes a tenth off, 15.0 to 13.5. The marshaller case starts from the capped
    // 8.6, where a tenth off gives 7.74, below the 8 m minimum, so it wraps to 30. Turning A10
    // into a marshaller writes its recorded 15.0, not the cap, while turning a marshaller into a
    // VDGS takes over the 8.6 in use. Of the two B1 stands the later one supplies the line, so
    // changing the earlier still writes "M,  25.0".
    struct {
        const char* what;
        int index;  // in the airport's stand order: A10, A2, B1, B1, Ä1
        Action action;
        const char* line;  // the changed stand's line
    } cases[] = {
        {"VDGS moved closer", 0, kMoveCloser, "V,  13.5, A10\n"},
        {"VDGS turned marshaller: its recorded distance", 0, kCycle, "M,  15.0, A10\n"},
        {"marshaller moved closer wraps to 30 m, beyond the eye cap", 1, kMoveCloser,
         "M,  30.0, A2\n"},
        {"marshaller turned VDGS keeps the capped distance", 1, kCycle, "V,   8.6, A2\n"},
        {"the later of two stands with one name", 3, kCycle, "V,   8.6, B1\n"},
        {"the earlier of two stands with one name", 2, kCycle, "M,  25.0, B1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(UserFile(), nullptr);
        // Cleared before each load, as it lives outside the airport object and would otherwise
        // carry over from the previous case.
        marshaller_pe_dist_updated = false;
        auto a = Load();
        ASSERT_EQ(a->nstands(), 5);
        ASSERT_EQ(std::get<1>(a->GetStand(4)),
                  "\xC3\x84"
                  "1");
        // The eye cap is in force for the marshaller stands.
        EXPECT_FLOAT_EQ(a->stand(1).dgs_dist(), 8.6f);
        // The cap changes only the distance in use. The recorded 25 m survives and is what the
        // file gets for an unchanged marshaller stand.
        EXPECT_EQ(T::marshaller_max_dist(a->stand(1)), 25.0f);
        Activate(*a, c.index);
        if (c.action == kMoveCloser)
            a->DgsMoveCloser();
        else
            a->CycleDgsType();
        // Drops the lines from loading and activating, so the check after the flush sees exactly
        // what the flush logged.
        TakeLog();

        a->FlushUserCfg();
        // The lines of an airport without changes. The map key gives the order: "A10" comes before
        // "A2" because '1' is less than '2', and the name starting with byte C3 comes last because
        // strings compare their bytes as unsigned.
        std::map<std::string, std::string> lines = {
            {"A10", "V,  15.0, A10\n"},
            {"A2", "M,  25.0, A2\n"},
            {"B1", "M,  25.0, B1\n"},
            {"\xC3\x84"
             "1",
             "M,  25.0, \xC3\x84"
             "1\n"},
        };
        const std::string changed = c.line;
        // The name starts at offset 10, since the distance is padded to five characters: "V,
        // 13.5, " and "V,   8.6, " are equally long. Taking 11 off the size also drops the
        // newline, so the 14 bytes of "V,  13.5, A10\n" give the three of "A10".
        lines[changed.substr(10, changed.size() - 11)] = changed;
        std::string expected = kHeader;
        for (const auto& entry : lines) expected += entry.second;  // std::map orders as bytes
        EXPECT_EQ(ReadFile(UserFile()), expected);
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"cfg written to '" + UserFile() + "'"});
        // No temporary file may be left next to the finished one.
        EXPECT_EQ(DirEntries(user_cfg_dir), std::vector<std::string>{"XTST.cfg"});

        // And again when the airport goes.
        Put(UserFile(), nullptr);
        a.reset();
        EXPECT_EQ(ReadFile(UserFile()), expected);
        std::vector<std::string> log = TakeLog();
        // Guards the size() - 2 index below, which would wrap around on a shorter log.
        ASSERT_GE(log.size(), 2u);
        // The write has to be logged before the destructor's own closing line.
        EXPECT_EQ(log[log.size() - 2], "cfg written to '" + UserFile() + "'");
        EXPECT_EQ(log.back(), "Airport 'XTST' destructed");
    }
}

// A change marks the airport for the rest of its life; a successful write does not clear the mark.
// The file is deleted between the two rounds so that the second write can be seen.
TEST_F(StandCfgWriterTest, ChangedAirportWritesAtEveryReturnToInactive) {
    auto a = Load();
    a->ResetState(Airport::ACTIVE);
    Activate(*a, 0);
    a->DgsMoveCloser();
    TakeLog();
    a->ResetState(Airport::INACTIVE);
    EXPECT_EQ(LinesStartingWith(TakeLog(), "cfg written"),
              std::vector<std::string>{"cfg written to '" + UserFile() + "'"});
    const std::string written = ReadFile(UserFile());

    Put(UserFile(), nullptr);
    a->ResetState(Airport::ACTIVE);
    a->ResetState(Airport::INACTIVE);  // nothing new, but the airport has been changed
    EXPECT_EQ(LinesStartingWith(TakeLog(), "cfg written"),
              std::vector<std::string>{"cfg written to '" + UserFile() + "'"});
    EXPECT_EQ(ReadFile(UserFile()), written);

    // What was written is what the next airport starts from.
    a.reset();
    a = Load();
    EXPECT_EQ(a->stand(0).dgs_type(), kVDGS);
    EXPECT_FLOAT_EQ(a->stand(0).dgs_dist(), 13.5f);
    // A2 was capped to 8.6 m in use when the file was written. Reading back 25 shows that the cap
    // did not get into the file.
    EXPECT_EQ(T::marshaller_max_dist(a->stand(1)), 25.0f);
}

// Settings that came from a file, and merely activating a stand, do not count as changes. Neither
// going inactive nor destruction may then create or rewrite a file.
TEST_F(StandCfgWriterTest, UnchangedAirportNeverWrites) {
    struct {
        const char* user;
        const char* sys;
    } cases[] = {
        {"V,  20.0, A2\n", "M,  12.0, B1\n"},
        {nullptr, "M,  12.0, B1\n"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user ? c.user : c.sys ? c.sys : "no file");
        Put(UserFile(), c.user);
        Put(SysFile(), c.sys);
        auto a = Load();
        a->ResetState(Airport::ACTIVE);
        Activate(*a, 1);
        a->ResetState(Airport::INACTIVE);
        a.reset();
        EXPECT_EQ(fs::exists(UserFile()), c.user != nullptr);
        EXPECT_EQ(fs::exists(SysFile()), c.sys != nullptr);
        if (c.user) {
            // The text has no header lines, so even a rewrite with the same settings would show up
            // as a difference.
            EXPECT_EQ(ReadFile(UserFile()), c.user);
        }
        if (c.sys) {
            EXPECT_EQ(ReadFile(SysFile()), c.sys);
        }
        std::vector<std::string> log = TakeLog();
        EXPECT_TRUE(LinesStartingWith(log, "cfg written").empty());
        EXPECT_TRUE(LinesStartingWith(log, "Can't").empty());
    }
    // The last case removed both files, so an empty folder means that nothing was created in it.
    EXPECT_EQ(DirEntries(user_cfg_dir), std::vector<std::string>{});
}

// Files under the simulator root, the log aside, with their bytes; folders map to "/".
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The root string has to end in a separator, or the log's relative name would not equal
        // "Log.txt". The log is left out because it grows during the test.
        std::string rel = entry.path().string().substr(root.size());
        if (rel == "Log.txt") continue;
        if (entry.is_directory()) {
            tree[rel] = "/";
        } else {
            tree[rel] = ReadFile(entry.path().string());
        }
    }
    return tree;
}

// For each id, files are planted where it would lead, the airport is loaded and changed, and the
// file tree is compared before and after. The airport itself must still load and work with default
// settings.
TEST_F(StandCfgTest, AirportIdThatCannotNameAFileReadsAndWritesNothing) {
    // Windows devices too, in any case, with an extension or a blank before it.
    const std::string ids[] = {"../x",
                               "a/b",
                               "",
                               ".",
                               "..",
                               "a:b",
                               "a\x01"
                               "b",
                               "CON",
                               "nul",
                               "Com1",
                               "lpt9",
                               "AUX.",
                               "PRN ",
                               "COM0"};
    for (const std::string& id : ids) {
        SCOPED_TRACE("id '" + id + "'");
        Airports("1 0 0 0 XTST Test Field\n1302 icao_code " + id +
                 "\n54 118100 TWR\n"
                 "1300 50.0 8.0 0 gate jets A1\n");
        // Files the id would lead to, wherever they can exist.
        for (const std::string& dir : {user_cfg_dir, sys_cfg_dir}) {
            // Errors are ignored on purpose, as some ids give paths that cannot exist on every
            // platform. The parent folder is created because an id such as "a/b" puts the file one
            // level down.
            std::error_code ec;
            fs::path file = dir + id + ".cfg";
            fs::create_directories(file.parent_path(), ec);
            if (!fs::is_directory(file, ec))
                std::ofstream(file, std::ios::binary) << "V,  20.0, A1\n";
        }
        // Taken after the files are planted and before the load, so that any file or folder
        // created, altered or removed from then on makes the final comparison fail.
        const auto before = Tree(root_.path());
        TakeLog();

        auto a = Load(id);
        ASSERT_NE(a, nullptr);
        std::vector<std::string> log = TakeLog();
        std::string logged = id;  // the log shows a control byte as \xNN
        if (auto ctl = logged.find('\x01'); ctl != std::string::npos)
            logged.replace(ctl, 1, "\\x01");
        EXPECT_EQ(LinesStartingWith(log, "airport id"),
                  std::vector<std::string>{
                      "airport id '" + logged +
                      "' can't name a file: no stand configuration is read or written"});
        EXPECT_TRUE(LinesStartingWith(log, "Loading config").empty());
        // The planted files say VDGS at 20 m, so the marshaller at 25 m proves that none of them
        // was applied.
        EXPECT_EQ(a->stand(0).dgs_type(), kMarshaller);
        EXPECT_EQ(a->stand(0).dgs_dist(), 25.0f);

        Activate(*a, 0);
        // A change is needed here, since an unchanged airport would not write anyway. The flush,
        // the return to inactive and the destruction that follow each give the writer an occasion,
        // and none may log or write anything. The message about the id came once, at the load.
        a->CycleDgsType();
        a->FlushUserCfg();
        a->ResetState(Airport::INACTIVE);
        a.reset();
        log = TakeLog();
        EXPECT_TRUE(LinesStartingWith(log, "airport id").empty());
        EXPECT_TRUE(LinesStartingWith(log, "cfg written").empty());
        EXPECT_TRUE(LinesStartingWith(log, "Can't").empty());
        EXPECT_EQ(Tree(root_.path()), before);
    }
}

// A failed write must leave the old content whole, keep the airport marked as changed, and be
// tried again on the next occasion. Success then has to go through the link to the file behind it.
TEST_F(StandCfgWriterTest, FailedWriteKeepsThePreviousFile) {
    const char* const old = "# mine\nV,  20.0, A2\n";
    // The user's file is a link to one whose name leaves no room for the new file's suffix,
    // so the new file cannot be made beside it.
    const std::string target = root_.path() + std::string(250, 'c');
    Put(target, old);
    fs::create_symlink(target, UserFile());
    auto a = Load();
    Activate(*a, 0);
    a->DgsMoveCloser();
    TakeLog();
    const std::string cannot_create = "Can't create '" + target + ".tmp-";
    a->FlushUserCfg();
    std::vector<std::string> log = TakeLog();
    // One line only: the failure is reported once and no "cfg written" follows it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with(cannot_create)) << log[0];
    EXPECT_TRUE(log[0].ends_with("': " + std::generic_category().message(ENAMETOOLONG))) << log[0];
    EXPECT_EQ(ReadFile(target), old);

    a->ResetState(Airport::INACTIVE);
    log = TakeLog();
    // Going inactive makes its own attempt, which fails in the same way and is logged again.
    EXPECT_EQ(LinesStartingWith(log, cannot_create).size(), 1u);
    EXPECT_TRUE(LinesStartingWith(log, "cfg written").empty());
    EXPECT_EQ(ReadFile(target), old);

    // The next flush tries again, and replaces the file the link leads to, not the link.
    const std::string mine = root_.path() + "mine.cfg";
    fs::rename(target, mine);
    fs::remove(UserFile());
    // A relative target is resolved from the link's own folder, two levels below the root, and not
    // from the working directory.
    fs::create_symlink("../../mine.cfg", UserFile());
    a->FlushUserCfg();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"cfg written to '" + UserFile() + "'"});
    EXPECT_TRUE(fs::is_symlink(UserFile()));
    // A2 keeps the VDGS at 20 m that was read from the old file, and A10 has the change from 15 to
    // 13.5. The user's own "# mine" comment is not carried over, as the file is written anew from
    // the stands.
    EXPECT_EQ(ReadFile(mine), kHeader +
                                  "V,  13.5, A10\nV,  20.0, A2\nM,  25.0, B1\n"
                                  "M,  25.0, \xC3\x84"
                                  "1\n");
}

TEST_F(StandCfgTest, LongStandNameIsWrittenWholeAndReadBack) {
    // The comma and the blank inside and after "Long, name " check that the name is taken as the
    // whole rest of the line. The padding letters follow from the length, starting with 'l' at
    // size 11, so a cut or shifted name would not match.
    std::string name = "Long, name ";
    while (name.size() < 250) name += static_cast<char>('a' + name.size() % 26);
    Airports(
        "1 0 0 0 XTST Test Field\n54 118100 TWR\n"
        "1300 50.0 8.0 0 gate jets A1\n"
        "1300 50.0 8.001 0 gate jets " +
        name + "\n");
    auto a = Load();
    Activate(*a, Index(*a, name));
    a->DgsMoveCloser();  // 25 m to 22.5 m
    a->FlushUserCfg();
    EXPECT_EQ(ReadFile(UserFile()), kHeader + "M,  25.0, A1\nM,  22.5, " + name + "\n");

    a.reset();
    // Destroying the changed airport writes the file once more and logs it, so those lines are
    // dropped before the reload.
    TakeLog();
    a = Load();
    EXPECT_EQ(CfgLog(), (std::vector<std::string>{
                            "Loading config from '" + UserFile() + "'",
                            "found in config 'A1', 0, 25.0",
                            "found in config '" + name + "', 0, 22.5",
                        }));
    EXPECT_FLOAT_EQ(T::marshaller_max_dist(a->stand(Index(*a, name))), 22.5f);
}

}  // namespace
