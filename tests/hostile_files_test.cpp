// Files that are not what they seem: a user stand file that cannot be read, a stand file
// shared with another scenery of the airport, links planted where the writer works, special
// files in place of the files the readers open, and files that would flood the log.
// We run as root here, so no file is unreadable for want of permission: a link that leads to
// itself stands in for a file that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "airport.h"
#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kHeader =
    "# type, dgs_dist, stand_name\n# type = M or V, dgs_dist = dist from parking pos in m\n";

// `text` as UTF-16 with its byte-order mark, as Notepad saves "Unicode".
std::string Utf16(const std::string& text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) bytes += big_endian ? "\0"s + c : c + "\0"s;
    return bytes;
}

class HostileFiles : public LinkedPluginTest {
  protected:
    void SetUp() override {
        LinkedPluginTest::SetUp();
        UseTestAirport();  // A1 with a jetway, B1 without
    }

    std::string UserFile() const { return user_cfg_dir + "XTST.cfg"; }

    // The airport built, its stand A1 switched to the other kind, reset and destroyed: the log.
    static std::vector<std::string> ChangeA1AndLeave(int expected_a1_type) {
        auto a = Airport::LoadAirport("XTST");
        EXPECT_NE(a, nullptr);
        if (!a) return {};
        a->SetSelectedStand(0);
        a->FindNearestStand();
        a->CycleDgsType();
        EXPECT_EQ(a->stand(0).dgs_type(), expected_a1_type);  // the change applies
        a->ResetState(Airport::INACTIVE);
        a.reset();
        return TakeLog();
    }
};

TEST_F(HostileFiles, AUserFileThatCannotBeReadIsNeverReplaced) {
    const std::string kEntry = "V,  20.0, A1\n";
    struct {
        const char* what;
        std::function<void(const std::string& file)> make;
        const char* why;
    } cases[] = {
        {"a folder", [](const std::string& f) { fs::create_directories(f + "/x"); },
         "not a regular file"},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"a link that leads to itself",
         [](const std::string& f) { fs::create_symlink("XTST.cfg", f); }, "cannot be opened"},
        {"NUL bytes",
         [&](const std::string& f) {
             std::ofstream(f, std::ios::binary) << kEntry + "M, 12\0, B1\n"s;
         },
         "holds NUL bytes"},
        {"UTF-16 little-endian",
         [&](const std::string& f) {
             std::ofstream(f, std::ios::binary) << Utf16(kHeader + kEntry, false);
         },
         "UTF-16 text"},
        {"UTF-16 big-endian",
         [&](const std::string& f) { std::ofstream(f, std::ios::binary) << Utf16(kEntry, true); },
         "UTF-16 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.make(UserFile());
        const fs::file_status before = fs::symlink_status(UserFile());
        const std::string bytes = fs::is_regular_file(before) ? ReadFile(UserFile()) : "";
        TakeLog();

        // NUL bytes still give the entries they have; A1 is a VDGS otherwise too.
        std::vector<std::string> log = ChangeA1AndLeave(kMarshaller);
        const std::string kept = "user config '" + UserFile() + "' is kept as it is (" + c.why +
                                 "): changes apply for this session only";
        EXPECT_EQ(LinesStartingWith(log, "user config"), std::vector<std::string>{kept});
        EXPECT_EQ(LinesWith(log, "cfg written"), std::vector<std::string>{});
        EXPECT_EQ(fs::symlink_status(UserFile()).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(ReadFile(UserFile()), bytes);
        }
        for (const auto& entry : fs::directory_iterator(user_cfg_dir))
            EXPECT_FALSE(entry.path().filename().string().starts_with("XTST.cfg.tmp"))
                << entry.path();
        std::error_code ec;
        fs::remove_all(UserFile(), ec);
    }
}

// Another scenery of the same airport has other stands; the user switches between them.
TEST_F(HostileFiles, TheRewriteKeepsTheEntriesOfStandsThisAirportLacks) {
    root_.Write("Output/Ulvaron/XTST.cfg",
                "\xEF\xBB\xBF"
                "M, 12.5, A0\n"  // a byte-order mark hides nothing
                "# another scenery's stands, as the user wrote them\n"
                "V,20,Z9\nV,  20.0, A1\nX, 12, Q1\n"
                "V, 11, B1\r\nM,  9.0, Z9\r\nV, 10.0,  Gate 7 \n");
    std::vector<std::string> log = ChangeA1AndLeave(kMarshaller);
    EXPECT_EQ(LinesStartingWith(log, "found in config 'A1'"),
              std::vector<std::string>{"found in config 'A1', 1, 20.0"});
    // Verbatim, the later of two, in name order with the stands; bad lines and comments go.
    EXPECT_EQ(ReadFile(UserFile()), kHeader +
                                        "M, 12.5, A0\n"
                                        "M,  20.0, A1\n"
                                        "V,  11.0, B1\n"
                                        "V, 10.0,  Gate 7 \n"
                                        "M,  9.0, Z9\n");
}

TEST_F(HostileFiles, TheNewFileIsMadeFreshAndALinkedUserFileStaysALink) {
    const std::string victim = root_.Write("victim.txt", "not a stand file\n");
    const std::string mine = root_.path() + "elsewhere/mine.cfg";
    struct {
        const char* what;
        std::function<void()> plant;
        std::string written;  // the file that gets the stand file
    } cases[] = {
        {"a link at the old temporary name",
         [&] { fs::create_symlink(victim, UserFile() + ".tmp"); }, UserFile()},
        {"a hard link at the old temporary name",
         [&] { fs::create_hard_link(victim, UserFile() + ".tmp"); }, UserFile()},
        {"the user file is a link",
         [&] {
             fs::remove(UserFile());
             root_.Write("elsewhere/mine.cfg", "V,  20.0, A1\n");
             fs::create_symlink("../../elsewhere/mine.cfg", UserFile());
         },
         mine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        root_.Write("victim.txt", "not a stand file\n");
        root_.Write("Output/Ulvaron/XTST.cfg", "V,  20.0, A1\n");
        c.plant();
        std::vector<std::string> log = ChangeA1AndLeave(kMarshaller);
        EXPECT_EQ(LinesStartingWith(log, "cfg written"),
                  (std::vector<std::string>{"cfg written to '" + UserFile() + "'",
                                            "cfg written to '" + UserFile() + "'"}));
        EXPECT_EQ(ReadFile(c.written), kHeader + "M,  20.0, A1\nM,  25.0, B1\n");
        EXPECT_EQ(ReadFile(victim), "not a stand file\n");
        if (c.written == mine) {
            EXPECT_TRUE(fs::is_symlink(UserFile()));
        }
        std::error_code ec;
        for (const std::string& f : {UserFile(), UserFile() + ".tmp", mine}) fs::remove(f, ec);
    }
}

// The readers (stand files, exception lists, scenery_packs.ini, apt.dat) meet special files.
TEST_F(HostileFiles, ReadersSkipSpecialFilesAndByteOrderMarks) {
    const std::string fifo = root_.path() + "fifo";
    const std::string zero = root_.path() + "zero";
    fs::create_directories(sys_cfg_dir);
    struct {
        const char* what;
        std::function<bool()> read;    // true when the reader gave what it should
        std::vector<std::string> log;  // each line once in the log
    } cases[] = {
        {"a FIFO as a pack's apt.dat",
         [&] { return !ParseAptDat(fifo, false); },
         {"Can't read '" + fifo + "': not a regular file"}},
        {"a link to /dev/zero as apt.dat",
         [&] { return !ParseAptDat(zero, false); },
         {"Can't read '" + zero + "': not a regular file"}},
        {"a FIFO as the shipped stand file",
         [&] {
             fs::create_symlink(fifo, sys_cfg_dir + "XTST.cfg");
             StandCfg cfg;
             LoadCfg(sys_cfg_dir + "XTST.cfg", cfg);
             return cfg.empty();
         },
         {"Can't read '" + sys_cfg_dir + "XTST.cfg': not a regular file"}},
        {"a FIFO as the aircraft file",
         [&] {
             sim::SetAircraftModel(fifo);
             plane.PlaneLoadedCb();
             return !plane.pe_y_0_valid;
         },
         {"Can't read '" + fifo + "': not a regular file"}},
        {"a FIFO as an exception list",
         [&] { return !FindIcaoInFile("A320", fifo); },
         {"Can't open '" + fifo + "'"}},
        {"a byte-order mark before the first designator",
         [&] {
             return FindIcaoInFile("A320", root_.Write("list.txt",
                                                       "\xEF\xBB\xBF"
                                                       "A320\r\nB738\n"));
         },
         {"check whether acf 'A320' is in exception file " + root_.path() + "list.txt",
          "found acf A320 in " + root_.path() + "list.txt"}},
        {"a byte-order mark before the first pack",
         [&] {
             root_.Write("Custom Scenery/scenery_packs.ini",
                         "\xEF\xBB\xBF"
                         "SCENERY_PACK Custom Scenery/Pack/\n");
             return SceneryPacks(root_.path()).sc_paths.size() == 1;
         },
         {}},
    };
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLog();
        EXPECT_TRUE(c.read());
        std::vector<std::string> log = TakeLog();
        for (const std::string& line : c.log) EXPECT_EQ(LinesWith(log, line).size(), 1u) << line;
    }
}

// A file of broken rows, or of text meant for a terminal, writes a few plain lines.
TEST_F(HostileFiles, ComplaintsAreFewAndPrintable) {
    std::string broken_rows;
    for (int i = 0; i < 5000; ++i) broken_rows += "1 0 0 0\n";
    std::string bad_entries;
    for (int i = 0; i < 30; ++i) bad_entries += "\x1b]0;pwned\x07\n";
    struct {
        const char* what;
        std::function<void(const std::string& file)> read;
        const char* file;
        std::string text;
        std::string complaint;  // each of the first 20 lines
        std::string summary;    // the last line
    } cases[] = {
        {"an apt.dat of 5000 broken airport rows",
         [](const std::string& f) { ParseAptDat(f, false); }, "apt.dat", broken_rows,
         "could not locate airport id '1 0 0 0'",
         "4980 more lines like 'could not locate airport id' left out for '"},
        {"a stand file of 30 terminal escape sequences",
         [](const std::string& f) {
             StandCfg cfg;
             LoadCfg(f, cfg);
         },
         "XTST.cfg", bad_entries, "invalid line: '\\x1b]0;pwned\\x07' 1",
         "10 more lines like 'invalid line' left out for '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = root_.Write(c.file, c.text);
        TakeLog();
        c.read(file);
        std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 22u);  // the file's first line, 20 complaints, the summary
        for (int i = 1; i <= 20; ++i) EXPECT_EQ(log[i], c.complaint);
        EXPECT_EQ(log.back(), c.summary + file + "'");
    }
}

}  // namespace
