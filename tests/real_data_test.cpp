// The collection on real scenery that nobody here wrote, against figures from an
// independent reading of the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "real_data.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = ULVARON_SHARED_DATA_DIR;

// Each test builds a simulator root on disk, runs CollectAirports over it and checks the table and
// log it leaves. Both roots need the global airports file, so its path is found once in SetUp and
// kept in global_file_.
class RealData : public FreshAirportTable {
  protected:
    void SetUp() override {
        global_file_ = RealGlobalAirportsFile();
        // GTEST_SKIP returns from SetUp at once, so without the file the base set-up and the test
        // body don't run.
        if (global_file_.empty()) GTEST_SKIP() << kNoRealGlobalAirports;
        FreshAirportTable::SetUp();
    }

    // A root in the build tree whose only scenery is the global airports file.
    std::string GlobalOnlyRoot() const {
        // The trailing slash matters: the paths below are made by plain appending.
        std::string root = std::string(ULVARON_TEST_TMP_DIR) + "/real-global-only/";
        fs::create_directories(root + "Custom Scenery");
        fs::create_directories(root + "Global Scenery/Global Airports/Earth nav data");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before anything reads it.
        std::ofstream(root + "Custom Scenery/scenery_packs.ini")
            << "I\r\n1000 Version\r\nSCENERY\r\n\r\nSCENERY_PACK *GLOBAL_AIRPORTS*\r\n";
        // The quotes hold together folder names with spaces, such as "Global Scenery"; -dc unpacks
        // to standard output and leaves the archive as it is.
        Run("gzip -dc '" + global_file_ + "' > '" + root +
            "Global Scenery/Global Airports/Earth nav data/apt.dat'");
        return root;
    }

    // The root that the data's own script builds: seven packs, one ignored, then the
    // global airports.
    static std::string MadeRoot() {
        std::string root = std::string(ULVARON_TEST_TMP_DIR) + "/real-make-root/";
        Run("sh '" + kData + "/make-root.sh' '" + root + "' > /dev/null");
        return root;
    }

    // The packs come from the real data folder alone.
    static bool HavePacks() { return fs::exists(kData + "/make-root.sh"); }

    // Returns void because ASSERT_EQ leaves by a plain return. That ends Run alone: the failure is
    // recorded and the caller goes on.
    static void Run(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Airports and stands of the statistics line, the log's last line.
    static std::pair<int, int> Statistics() {
        std::vector<std::string> log = TakeLog();
        std::smatch m;
        // regex_match has to cover the whole line, so a change in the wording or in the three
        // decimals of the times also fails.
        static const std::regex stats(
            R"(CollectAirports: # of airports: (\d+), # of stands: (\d+), )"
            R"(CPU: \d+\.\d{3}s, elapsed: \d+\.\d{3}s)");
        // No real count is negative, so a missing or reworded line shows up as a failed comparison
        // with {-1, -1}.
        if (log.empty() || !std::regex_match(log.back(), m, stats)) return {-1, -1};
        return {std::stoi(m[1]), std::stoi(m[2])};
    }

    std::string global_file_;
};

int JetwayStands(const AptAirport& a) {
    int n = 0;
    for (const AptStand& s : a.stands) n += s.has_jw;
    return n;
}

TEST_F(RealData, GlobalAirportsAlone) {
    ASSERT_TRUE(AptAirport::CollectAirports(GlobalOnlyRoot()));
    EXPECT_EQ(Statistics(), std::make_pair(76, 528));
    const AptAirport* ksea = AptAirport::LookupAirport("KSEA");
    ASSERT_NE(ksea, nullptr);
    EXPECT_EQ(ksea->stands.size(), 81u);
    for (const AptAirport* a : AirportRecords()) EXPECT_LE(a->stands.size(), 81u) << a->id;
}

TEST_F(RealData, PacksInPriorityOrderWithAnIgnoredPack) {
    // The global file may come from the cache, where there are no packs, so this test needs a skip
    // of its own.
    if (!HavePacks())
        GTEST_SKIP() << "the real scenery packs are only in the real data folder " << kData
                     << ", which is not here (the global airports file is: " << global_file_ << ")";
    ASSERT_TRUE(AptAirport::CollectAirports(MadeRoot()));
    EXPECT_EQ(Statistics(), std::make_pair(105, 1217));

    for (const char* id : {"UHWW", "ULDA", "ULLI"})
        EXPECT_EQ(AptAirport::LookupAirport(id), nullptr) << id;
    int ignored = 0;
    // Ignored airports still have records in the table; ignore adds 0 or 1 for each.
    for (const AptAirport* a : AirportRecords()) ignored += a->ignore;
    EXPECT_EQ(ignored, 19);

    struct {
        const char* id;
        std::size_t stands;
        int with_jetway;
    } airports[] = {{"OTHH", 189, 46}, {"DAAG", 81, 26}, {"PANC", 163, 0}, {"KSDF", 146, 0}};
    for (const auto& c : airports) {
        SCOPED_TRACE(c.id);
        const AptAirport* a = AptAirport::LookupAirport(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->stands.size(), c.stands);
        EXPECT_EQ(JetwayStands(*a), c.with_jetway);
    }

    struct {
        const char* id;
        // The position in the airport's stands, so the order of collection is checked too.
        std::size_t index;
        const char* name;
        double lat, lon;
        float hdgt;
        bool has_jw;
    } stands[] = {
        {"OTHH", 0, "301 (Apron 3)", 25.272155, 51.612446, 113.4f, false},
        {"OTHH", 1, "302 (Apron 3)", 25.271450, 51.612114, 113.4f, false},
        {"OTHH", 2, "303 (Apron 3)", 25.270657, 51.611159, 158.4f, true},
        {"DAAG", 0, "C 1", 36.699420, 3.215472, 208.8f, false},
    };
    for (const auto& c : stands) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        // The loop above has asserted that OTHH and DAAG exist, so the pointer is used unchecked;
        // an id added here must be added there too. at() throws when there are too few stands.
        const AptStand& s = AptAirport::LookupAirport(c.id)->stands.at(c.index);
        EXPECT_EQ(s.name, c.name);
        EXPECT_DOUBLE_EQ(s.lat, c.lat);
        EXPECT_DOUBLE_EQ(s.lon, c.lon);
        EXPECT_FLOAT_EQ(s.hdgt, c.hdgt);
        EXPECT_EQ(s.has_jw, c.has_jw);
    }
}

}  // namespace
