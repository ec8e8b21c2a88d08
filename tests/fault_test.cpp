// Ulvaron.xpl through its whole life (start, enable, aircraft load, an arrival with its
// window, take-off, disable, stop) once for each way the simulator or the disk can fail it:
// nothing escapes the plugin, the failure gives its one log line, and the user's stand file
// is left as it was or written out completely, never cut short.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"
#include "XPWidgets.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kUserCfg =
    "# type, dgs_dist, stand_name\n# type = M or V, dgs_dist = dist from parking pos in m\n"
    "V,  20.0, A1\nM,  25.0, B1\n";

// Writes to files end at `bytes`, as on a full disk, while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
};

class FaultTest : public ::testing::Test {
  protected:
    // A fresh world and simulator root, for each case of a table too.
    void SetUp() override {
        root_ = std::make_unique<TempDir>();
        SetUpPluginBinaryWorld(*root_, TestAirport::kAptDat);
        root_->Write("Output/Ulvaron/XTST.cfg", kUserCfg);
        sim::AddNavAirport("XTST", 50.0, 8.0);
        sim::SetInt("sim/version/xplane_internal_version", 120000);
        root_->Write("Aircraft/A320/A320.acf", "I\n1200 version\nACF\nP acf/_pe_xyz/1 12.5\n");
        sim::SetAircraftModel(root_->path() + "Aircraft/A320/A320.acf");
        TakeLog();
    }

    // A key press of the command: the host's own control, so an armed fault is left to the
    // plugin's calls.
    static void Press(const std::string& command) {
        sim::PressCommand(command);
        sim::ReleaseCommand(command);
    }

    std::string UserCfg() const { return root_->path() + "Output/Ulvaron/XTST.cfg"; }

    // The whole life; every step must keep its exceptions inside the plugin. The log of it.
    std::vector<std::string> Life() {
        sim::PluginBinary plugin(PluginBinaryIn(*root_));
        EXPECT_TRUE(plugin.loaded()) << plugin.error();
        int started = 0, enabled = 0;
        EXPECT_NO_THROW(started = plugin.Start());
        if (started) {
            EXPECT_NO_THROW(enabled = plugin.Enable());
        }
        auto step = [&](const char* what, const std::function<void()>& body) {
            SCOPED_TRACE(what);
            EXPECT_NO_THROW(body());
        };
        step("aircraft load", [&] { SendPlaneLoaded(plugin, true); });
        step("landing, 39 m before A1", [&] {
            sim::SetFloat("sim/flightmodel/position/local_z", 50.0f);
            sim::RunFor(16.0f);
        });
        step("window, its Activate button, the DGS type changed, A1 picked", [&] {
            Press("Ulvaron/toggle_ui");
            if (XPWidgetID button = sim::WidgetWithDescriptor("Activate")) {
                int l = 0, t = 0, r = 0, b = 0;
                XPGetWidgetGeometry(button, &l, &t, &r, &b);
                sim::Click((l + r) / 2, (t + b) / 2);
            }
            Press("Ulvaron/cycle_dgs");
            Press("Ulvaron/move_dgs_closer");
            Press("Ulvaron/next_stand");  // A1, the stand it docks at
        });
        step("parking: at the stop, brake set, beacon off", [&] {
            sim::SetFloat("sim/flightmodel/position/local_z", 11.0f);
            sim::RunFor(4.0f);
            sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
            sim::RunFor(4.0f);
            sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
            sim::RunFor(4.0f);
        });
        step("take-off", [&] {
            sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);
            sim::RunFor(12.0f);
        });
        step("disable and stop", [&] {
            if (enabled) plugin.Disable();
            plugin.Stop();
            sim::DestroyWidgets();
        });
        return TakeLog();
    }

    std::unique_ptr<TempDir> root_;
};

// The host's own faults, as the table below arms them.
TEST(HostFaults, AProbeMissesAndACommandIsGone) {
    sim::ResetWorld();
    XPLMProbeRef probe = XPLMCreateProbe(xplm_ProbeY);
    XPLMProbeInfo_t info{};
    info.structSize = sizeof info;
    sim::FailProbes(true);
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 1, 2, 3, &info), xplm_ProbeMissed);
    sim::FailProbes(false);
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 1, 2, 3, &info), xplm_ProbeHitTerrain);
    XPLMDestroyProbe(probe);

    ASSERT_NE(XPLMFindCommand("sim/ground_ops/jetway"), nullptr);
    sim::RemoveCommand("sim/ground_ops/jetway");
    EXPECT_EQ(XPLMFindCommand("sim/ground_ops/jetway"), nullptr);
    sim::ResetWorld();
    EXPECT_NE(XPLMFindCommand("sim/ground_ops/jetway"), nullptr);
}

// The user's stand file: as it was, or complete (both header lines, one line per stand, each
// with its end of line).
void ExpectUnchangedOrComplete(const std::string& path) {
    SCOPED_TRACE(path);
    // No new file of a failed write is left behind.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec))
        EXPECT_FALSE(entry.path().filename().string().starts_with("XTST.cfg.tmp-")) << entry.path();
    if (!fs::is_regular_file(path)) return;  // a folder in its place stays a folder
    const std::string text = ReadFile(path);
    if (text == kUserCfg) return;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u) << text;
    EXPECT_EQ(rows[0], "# type, dgs_dist, stand_name");
    EXPECT_EQ(rows[1], "# type = M or V, dgs_dist = dist from parking pos in m");
    EXPECT_TRUE(rows[2].ends_with(", A1")) << rows[2];
    EXPECT_TRUE(rows[3].ends_with(", B1")) << rows[3];
}

TEST_F(FaultTest, WithoutAFaultTheLifeDocksAndWritesTheStandFile) {
    std::vector<std::string> log = Life();
    EXPECT_EQ(LinesWith(log, "fatal error"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(log, "state transition GOOD -> PARKED").size(), 1u);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 1);
    EXPECT_EQ(LinesWith(log, "cmd toggle_ui").size(), 1u);
    EXPECT_EQ(LinesWith(log, "cfg written to '" + UserCfg() + "'").size(), 1u);
    ExpectUnchangedOrComplete(UserCfg());
    EXPECT_EQ(sim::Instances().size(), 0u);
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);
}

// A call of the simulator's API that throws a standard exception, wherever in the life it
// comes: the plugin's fatal error, once, and nothing more from it.
TEST_F(FaultTest, AThrowingCallIsOneFatalError) {
    const char* const functions[] = {
        "XPLMGetSystemPath",
        "XPLMGetMyID",
        "XPLMGetPluginInfo",
        "XPLMFindDataRef",
        "XPLMRegisterDataAccessor",
        "XPLMGetDatai",
        "XPLMLoadObject",
        "XPLMCreateCommand",
        "XPLMAppendMenuItem",
        "XPLMFindCommand",
        "XPLMRegisterFlightLoopCallback",
        "XPLMCreateProbe",
        "XPLMFindPluginBySignature",
        "XPLMGetDatab",
        "XPLMGetDatavf",
        "XPLMGetNthAircraftModel",
        "XPLMGetDataf",
        "XPLMFindNavAid",
        "XPLMGetNavAidInfo",
        "XPLMWorldToLocal",
        "XPLMProbeTerrainXYZ",
        "XPLMCreateInstance",
        "XPLMInstanceSetPosition",
        "XPLMCommandOnce",
        "XPCreateWidget",
        "XPSetWidgetProperty",
        "XPLMGetScreenBoundsGlobal",
        "XPLMDestroyInstance",
        "XPLMDestroyProbe",
        "XPLMUnloadObject",
        "XPLMDebugString",
    };
    for (const char* function : functions) {
        SCOPED_TRACE(function);
        SetUp();
        sim::ThrowOnNextCall(function);
        std::vector<std::string> log = Life();
        EXPECT_EQ(LinesWith(log, "fatal error").size(), 1u);
        EXPECT_EQ(
            LinesWith(log, std::string("fatal error: 'injected fault in ") + function + "'").size(),
            1u);
        ExpectUnchangedOrComplete(UserCfg());
        EXPECT_EQ(sim::ActiveFlightLoops(), 0);
    }
}

// The simulator or the disk failing in its documented way, without an exception.
TEST_F(FaultTest, AFailureGivesItsLogLine) {
    const std::string cfg = "Output/Ulvaron/XTST.cfg";
    struct {
        const char* what;
        std::function<void(const TempDir&)> arm;
        std::vector<std::string> lines;     // each exactly once in the log
        rlim_t disk_bytes = RLIM_INFINITY;  // what a file may hold
    } cases[] = {
        {"no VDGS object",
         [](const TempDir& r) {
             fs::remove(r.path() + "Resources/plugins/Ulvaron/resources/SafedockT2-6m-pole.obj");
         },
         {"error loading obj: "}},
        {"no aircraft file",
         [](const TempDir& r) { sim::SetAircraftModel(r.path() + "none.acf"); },
         {"pe_y_0_valid: 0"}},
        {"no jetway command",
         [](const TempDir&) { sim::RemoveCommand("sim/ground_ops/jetway"); },
         {"state transition PARKED -> DONE"}},
        // A probe that misses still leaves the plugin running with every post placed and
        // removed; the plugin has no line for it.
        {"terrain probes miss", [](const TempDir&) { sim::FailProbes(true); }, {}},
        // A simulator without one of the datarefs is not reported: the plugin carries on with
        // the null handle, which reads 0.
        {"no latitude dataref",
         [](const TempDir&) { sim::RemoveDataref("sim/flightmodel/position/latitude"); },
         {}},
        {"no gear force dataref",
         [](const TempDir&) { sim::RemoveDataref("sim/flightmodel/forces/fnrml_gear"); },
         {}},
        {"no scenery_packs.ini",
         [](const TempDir& r) { fs::remove(r.path() + "Custom Scenery/scenery_packs.ini"); },
         {"Can't collect scenery_packs.ini"}},
        // A link to a file whose name leaves no room for the new file's suffix.
        {"the stand file's new file cannot be created",
         [&](const TempDir& r) {
             const std::string target = r.path() + std::string(250, 'c');
             fs::rename(r.path() + cfg, target);
             fs::create_symlink(target, r.path() + cfg);
         },
         {"Can't create '"}},
        {"the stand file cannot be written (disk full)",
         [](const TempDir&) {},
         {"Can't write '", "': " + std::generic_category().message(EFBIG)},
         100},
        {"the stand file is a folder",
         [&](const TempDir& r) {
             fs::remove(r.path() + cfg);
             r.MakeDir(cfg + "/x");
         },
         {"(not a regular file): changes apply for this session only"}},
        {"the configuration folder cannot be created",
         [](const TempDir& r) {
             fs::remove_all(r.path() + "Output");
             r.Write("Output", "a file where the folder should be\n");
         },
         {"Can't create directory '", "Can't create '"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arm(*root_);
        std::vector<std::string> log;
        {
            FileSizeLimit disk(c.disk_bytes);
            log = Life();
        }
        EXPECT_EQ(LinesWith(log, "fatal error"), std::vector<std::string>{});
        for (const std::string& line : c.lines) EXPECT_EQ(LinesWith(log, line).size(), 1u) << line;
        ExpectUnchangedOrComplete(UserCfg());
        EXPECT_EQ(sim::ActiveFlightLoops(), 0);
        EXPECT_EQ(sim::Instances().size(), 0u);
    }
}

}  // namespace
