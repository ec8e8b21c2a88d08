// What the tests share; start here. This header holds the scratch folders, files, commands,
// the host's log, the test airport and the fixtures. The few other shared headers:
//   linked_plugin.h      the linked plugin's state set up without the test framework, for
//                        the benchmarks and the fuzz targets (tests use LinkedPluginTest)
//   heap_counter.h       counts the heap allocations, to show that a path allocates nothing
//   src/stand_axes.h     a stand's axes: where the aircraft stands at a stand, shared with the
//                        benchmarks and the harness
//   src/*_testing.h      test-only hooks into one plugin unit's internals
//   src/*_internal.h     what the tools use of a unit beyond its API; tests may use it too
//   host/sim/sim_host.h  the substitute host's control of its world
//
// Which fixture when:
//   FreshWorld              the substitute host alone, no plugin: the host's own tests
//   FreshAirportTable       the airport table alone: the apt.dat parser and the collection
//   LinkedPluginTest        the plugin's units linked into the test and called directly, their
//                           state set up as the plugin's start does, with stub object files
//   SetUpPluginBinaryWorld  the built Ulvaron.xpl, loaded with sim::PluginBinary as the
//                           simulator loads it, from a simulator root with the real objects
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
class PluginBinary;
}

// A fresh folder under the build tree for one test, removed at the end of the test.
// path() ends with '/'.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes `text` to path() + `relative`, creating the folders on the way.
    std::string Write(const std::string& relative, const std::string& text) const;
    void MakeDir(const std::string& relative) const;

  private:
    std::string path_;
};

// Lays a simulator root out in `root`: a scenery_packs.ini that lists only the global
// airports, `global_apt_dat` as the global airports file, and the plugin folder
// Resources/plugins/`plugin_folder`/ with our objects and a link to the built plugin binary.
void WriteSimulatorRoot(const TempDir& root, const std::string& global_apt_dat,
                        const std::string& plugin_folder = "Ulvaron");

// The plugin binary in `root`'s plugin folder, to load as the simulator loads it from there.
std::string PluginBinaryIn(const TempDir& root, const std::string& plugin_folder = "Ulvaron");

// The test airport: XTST at 50N 8E with a tower. Stand A1 has a jetway whose cab ends 6 m
// behind it (so a VDGS); B1, 71 m east, has none (so a marshaller). Both face north.
struct TestAirport {
    static constexpr char kAptDat[] =
        "I\n1100 Version\n\n"
        "1 0 0 0 XTST Test Field\n54 118100 TWR\n"
        "1300 50.0 8.0 0.0 gate jets A1\n1300 50.0 8.001 0.0 gate jets B1\n"
        "1500 49.9999 8.0 0.0 3 1 0 5 0\n";
    static constexpr double kLat = 50.0;  // of both stands
    static constexpr double kA1Lon = 8.0, kB1Lon = 8.001;
};

// A fresh world for the built plugin binary: `root` as the simulator root laid out by
// WriteSimulatorRoot, the local frame around the test airport's A1, and an A320 (nose gear
// 11 m ahead).
void SetUpPluginBinaryWorld(const TempDir& root, const std::string& global_apt_dat);

// The aircraft on the ground (or not) at `lat`, `lon` with its beacon on, then the
// plane-loaded message to `plugin`.
void SendPlaneLoaded(sim::PluginBinary& plugin, bool on_ground, double lat = TestAirport::kLat,
                     double lon = TestAirport::kA1Lon);

// The host's log lines with their "Ulvaron: " prefix removed; then clears the log.
std::vector<std::string> TakeLog();

// The lines of `log` that contain `text`, and those that start with `prefix`.
std::vector<std::string> LinesWith(const std::vector<std::string>& log, const std::string& text);
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log,
                                           const std::string& prefix);

// `text` with every "\n" turned into "\r\n".
std::string WithCrLf(const std::string& text);

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Runs `command` through the shell; its standard output, and its wait status in `status`
// (-1, with no output, when it cannot be started).
std::string RunCommand(const std::string& command, int& status);

// Every test starts from a fresh world and an empty log, and leaves both behind for the next.
class FreshWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Every test starts from an empty airport table and log, and leaves an empty table behind.
class FreshAirportTable : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Every test starts from the plugin's units linked in with their state set up as the
// plugin's start does (linked_plugin.h), in a simulator root of its own, and an aircraft
// profile of the test's own; the state is released at the end.
class LinkedPluginTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Parses `apt_dat` into a fresh airport table, which must then hold an airport: a fixture
    // that builds on it fails here, with a message, when the parser is broken.
    void Airports(const std::string& apt_dat);

    // The local frame around the test airport's A1, and the test airport as the only one.
    void UseTestAirport();

    // Puts the aircraft where its nose wheel is `lateral` metres right of the centre line
    // of a stand at (lat, lon, hdgt) and `nose_dist` metres before its stop position,
    // heading `local_hdgt` degrees off the stand heading.
    void PlaceAircraft(double lat, double lon, float hdgt, float lateral, float nose_dist,
                       float local_hdgt = 0.0f);

    TempDir root_;
};
