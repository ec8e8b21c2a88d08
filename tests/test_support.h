// Helpers shared by the tests: scratch folders, files, commands, the substitute host's world
// and its log.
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

// XTST at 50N 8E: stand A1 with a jetway (a VDGS) at the local origin, heading north; B1,
// 71 m east, without one (a marshaller).
inline constexpr char kTestFieldAptDat[] =
    "I\n1100 Version\n\n"
    "1 0 0 0 XTST Test Field\n54 118100 TWR\n"
    "1300 50.0 8.0 0.0 gate jets A1\n1300 50.0 8.001 0.0 gate jets B1\n"
    "1500 49.9999 8.0 0.0 3 1 0 5 0\n";

// A fresh world for a loaded plugin binary: `root` as the simulator root laid out by
// WriteSimulatorRoot, the local frame around 50N 8E, and an A320 (nose gear 11 m ahead).
void SetUpPluginRoot(const TempDir& root, const std::string& global_apt_dat);

// The aircraft on the ground (or not) at `lat`, `lon` with its beacon on, then the
// plane-loaded message to `plugin`.
void SendPlaneLoaded(sim::PluginBinary& plugin, bool on_ground, double lat = 50.0, double lon = 8.0);

// The host's log lines with their "Ulvaron: " prefix removed; then clears the log.
std::vector<std::string> TakeLog();

// The lines of `log` that contain `text`, and those that start with `prefix`.
std::vector<std::string> LinesWith(const std::vector<std::string>& log, const std::string& text);
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, const std::string& prefix);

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
