/*
 * Builds the surroundings the tests run in: throwaway directories, a miniature simulator folder
 * tree, the simulated world and its log. The free functions and fixtures share the simulator's
 * global state, so the fixtures reset it around a test instead of keeping their own copy. Log
 * checks work by draining: TakeLog empties the log, and the line filters then work on the vector
 * it returned. Linked-plugin tests load an airport table before they place an aircraft, while
 * tests of the built plugin binary lay out a simulator root on disk first.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "apt_airport_internal.h"
#include "linked_plugin.h"
#include "plane.h"
#include "sim_host.h"
#include "stand_axes.h"

namespace fs = std::filesystem;

// Names the directory after the running test, or "tmp" outside one, plus a random number so that
// parallel runs don't collide. The path ends in a slash because the other methods append relative
// names directly.
TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tmp";
    // Parameterised tests have slashes in their names, which would otherwise create nested
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = std::string(ULVARON_TEST_TMP_DIR) + "/" + name + "-" +
            std::to_string(std::random_device{}()) + "/";
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Creates missing parent directories and replaces an existing file. Binary mode keeps line endings
// as given, and the temporary stream is closed before the path is returned, so the file is
// complete by then.
std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path file = path_ + relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

void TempDir::MakeDir(const std::string& relative) const {
    fs::create_directories(path_ + relative);
}

void WriteSimulatorRoot(const TempDir& root, const std::string& global_apt_dat,
                        const std::string& plugin_folder) {
    root.Write("Custom Scenery/scenery_packs.ini",
               "I\n1000 Version\nSCENERY\n\nSCENERY_PACK *GLOBAL_AIRPORTS*\n");
    root.Write("Global Scenery/Global Airports/Earth nav data/apt.dat", global_apt_dat);
    const std::string resources =
        root.path() + "Resources/plugins/" + plugin_folder + "/resources/";
    fs::create_directories(resources);
    for (const char* obj : {"Marshaller.obj", "SafedockT2-6m-pole.obj", "Marshaller_XP11.obj",
                            "SafedockT2-6m-pole_XP11.obj"})
        fs::copy_file(std::string(ULVARON_RESOURCES_DIR) + "/" + obj, resources + obj,
                      fs::copy_options::overwrite_existing);
    const fs::path binary = PluginBinaryIn(root, plugin_folder);
    fs::create_directories(binary.parent_path());
    // symlink_status looks at the link itself, so even a dangling link counts as present;
    // create_symlink would throw on a name already taken.
    if (!fs::exists(fs::symlink_status(binary))) fs::create_symlink(ULVARON_PLUGIN_BINARY, binary);
}

std::string PluginBinaryIn(const TempDir& root, const std::string& plugin_folder) {
    return root.path() + "Resources/plugins/" + plugin_folder + "/lin_x64/Ulvaron.xpl";
}

void SetUpPluginBinaryWorld(const TempDir& root, const std::string& global_apt_dat) {
    sim::ResetWorld();
    sim::SetSystemRoot(root.path());
    WriteSimulatorRoot(root, global_apt_dat);
    sim::SetReferencePoint(TestAirport::kLat, TestAirport::kA1Lon);
    sim::SetBytes("sim/aircraft/view/acf_ICAO", std::string("A320") + std::string(36, '\0'));
    sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {-11.0f, 1.5f});
}

// The datarefs are set before the message goes out, so its handler already finds the new position,
// gear force and beacon.
void SendPlaneLoaded(sim::PluginBinary& plugin, bool on_ground, double lat, double lon) {
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", on_ground ? 1000.0f : 0.0f);
    sim::SetFloat("sim/flightmodel/position/latitude", float(lat));
    sim::SetFloat("sim/flightmodel/position/longitude", float(lon));
    sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
    plugin.ReceiveMessage(102, 0);
}

// Returns the lines logged since the last clearing, without the 9-character "Ulvaron: " prefix,
// and clears the log so that the next call yields only newer lines.
std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (const std::string& line : sim::LogLines())
        lines.push_back(line.starts_with("Ulvaron: ") ? line.substr(9) : line);
    sim::ClearLog();
    return lines;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& log, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log,
                                           const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

// Puts a carriage return before every newline without looking at what precedes it, so text that
// already has CRLF ends up with "\r\r\n".
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Captures standard output only. The status is pclose's raw wait status, not the exit code: on
// Linux, exit code 1 arrives as 256. It is -1 if the pipe can't be opened.
std::string RunCommand(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return {};
    }
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    status = pclose(pipe);
    return out;
}

void FreshWorld::SetUp() {
    sim::ResetWorld();
    sim::ClearLog();
}

void FreshWorld::TearDown() {
    sim::ResetWorld();
    sim::ClearLog();
}

void FreshAirportTable::SetUp() {
    ResetAirportTable();
    TakeLog();
}

void FreshAirportTable::TearDown() { ResetAirportTable(); }

void LinkedPluginTest::SetUp() { ASSERT_TRUE(SetUpLinkedPlugin(root_.path())); }

void LinkedPluginTest::TearDown() { TearDownLinkedPlugin(); }

// Replaces the whole airport table with what the given text parses to. The log is drained last, so
// a test's own log checks don't see lines from parsing.
void LinkedPluginTest::Airports(const std::string& apt_dat) {
    ResetAirportTable();
    ASSERT_TRUE(ParseAptDat(root_.Write("apt.dat", apt_dat), false));
    ASSERT_FALSE(AirportRecords().empty()) << "no airport stored from:\n" << apt_dat;
    TakeLog();
}

void LinkedPluginTest::UseTestAirport() {
    sim::SetReferencePoint(TestAirport::kLat, TestAirport::kA1Lon);
    Airports(TestAirport::kAptDat);
}

// Uses the current plane.nw_z to turn a nose wheel distance into an aircraft position, so a test
// that changes the gear geometry must do so before calling this.
void LinkedPluginTest::PlaceAircraft(double lat, double lon, float hdgt, float lateral,
                                     float nose_dist, float local_hdgt) {
    StandAxes(lat, lon, hdgt)
        .AircraftAt(lateral, nose_dist, local_hdgt, plane.nw_z)
        .WriteWith(sim::SetFloat);
}
