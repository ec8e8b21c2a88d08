// Ulvaron.xpl loaded as the simulator loads it: exports, start, enable, messages, the
// flight loop with ground detection and activation, commands, menu and datarefs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPLMUtilities.h"
#include "XPListBox.h"
#include "XPWidgets.h"
#include "airport.h"
#include "sim_host.h"
#include "stand_axes.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

namespace fs = std::filesystem;

// The test field, and XTWO 11 km north of it.
const std::string kGlobalAirports =
    std::string(TestAirport::kAptDat) +
    "1 0 0 0 XTWO Second Field\n54 118100 TWR\n1300 50.1 8.0 0.0 gate jets C1\n";

// Gives each test a simulator root on disk, a simulated world and the plugin's binary. SetUp makes
// the world, Load starts the plugin and TearDown takes it down again. Tests that need several
// fresh starts call SetUp and TearDown themselves in a loop; the framework's own TearDown then
// finds no plugin and just empties the log.
class LoadedPlugin : public ::testing::Test {
  protected:
    void SetUp() override {
        SetUpPluginBinaryWorld(root_, kGlobalAirports);
        // Off for the test in which no airport can be found, although the airports' scenery file
        // is still written.
        if (with_nav_airports_) {
            sim::AddNavAirport("XTST", 50.0, 8.0);
            sim::AddNavAirport("XTWO", 50.1, 8.0);
        }
        TakeLog();
    }
    void TearDown() override {
        if (plugin_) {
            // Disable comes before Stop, as in the simulator, and is left out when the plugin was
            // not enabled.
            if (enabled_) plugin_->Disable();
            plugin_->Stop();
            sim::DestroyWidgets();  // while the plugin's widget functions are still loaded
            plugin_.reset();
        }
        TakeLog();
    }

    // Loads, starts and (when it started) enables the plugin from its folder in the root;
    // returns what start returned.
    int Load(int version = 120000, const std::string& folder = "Ulvaron") {
        // The version must stand in the dataref before the start, which picks the objects by it:
        // 119999 counts as version 11, 120000 does not.
        sim::SetInt("sim/version/xplane_internal_version", version);
        plugin_ = std::make_unique<sim::PluginBinary>(PluginBinaryIn(root_, folder));
        EXPECT_TRUE(plugin_->loaded()) << plugin_->error();
        int started = plugin_->Start();
        // Assigned after a successful start only. A test that loads again in a loop therefore
        // clears it itself, or a failed start would keep the value of the round before and
        // TearDown would disable a plugin that was not enabled.
        if (started) enabled_ = plugin_->Enable() == 1;
        log_ = TakeLog();
        return started;
    }

    // The aircraft on the ground (or not) at `lat`, `lon`, then the plane-loaded message.
    void Aircraft(bool on_ground, double lat = 50.0, double lon = 8.0) {
        // The lines of the load are dropped below; a test that wants to see them calls
        // SendPlaneLoaded itself.
        SendPlaneLoaded(*plugin_, on_ground, lat, lon);
        TakeLog();
    }

    // Goes through the XPLM functions, so it sees what another plugin would see.
    static int Dataref(const char* name) { return XPLMGetDatai(XPLMFindDataRef(name)); }

    // Switches the operation mode as another plugin would: 0 Automatic, 1 Manual.
    static void SetMode(int mode) { XPLMSetDatai(XPLMFindDataRef("Ulvaron/operation_mode"), mode); }

    // Lands: the aircraft on the ground, past the dead time.
    void Land() {
        // With calls at 2, 4, 6 seconds and so on, the one at 12 is the first past the dead time,
        // so 12.5 seconds are enough and 10.5 would not be.
        Aircraft(true);
        sim::RunFor(12.5f);  // the plugin calls every 2 s and takes a change only after 10 s
        TakeLog();
    }

    // Declared before the plugin and so destroyed after it: the folder the binary was loaded from
    // is still there when the binary goes.
    TempDir root_;
    std::unique_ptr<sim::PluginBinary> plugin_;
    bool enabled_ = false;
    bool with_nav_airports_ = true;
    std::vector<std::string> log_;  // the log of the start
};

TEST(PluginExports, OnlyTheEntryPoints) {
    int status = 0;
    // Lists the symbols the binary defines for others. Anything beyond the simulator's five entry
    // points and XPCreateListBox fails the test, for example a helper that was not hidden.
    std::istringstream out(
        RunCommand("nm -D --defined-only '" + std::string(ULVARON_PLUGIN_BINARY) + "'", status));
    ASSERT_EQ(status, 0);
    std::set<std::string> names;
    // The name is what follows the last blank of the line. A line with no blank is taken whole, as
    // npos + 1 wraps to 0.
    for (std::string line; std::getline(out, line);) names.insert(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(names,
              (std::set<std::string>{"XPCreateListBox", "XPluginDisable", "XPluginEnable",
                                     "XPluginReceiveMessage", "XPluginStart", "XPluginStop"}));
}

TEST_F(LoadedPlugin, StartsWithItsIdentityAndTheObjectsOfTheVersion) {
    // The first two cases remove the marshaller object of the other simulator version and still
    // start, so a start must not ask for objects it does not use. The third removes one that is
    // needed.
    struct {
        int version;
        const char* missing;  // the object that is not there
        int started;
        const char* xp11_line;
    } cases[] = {
        {120000, "Marshaller_XP11.obj", 1, nullptr},
        {119999, "Marshaller.obj", 1, "XP11 detected"},
        {120000, "SafedockT2-6m-pole.obj", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Writes the world anew, which also brings back the object that the round before removed.
        SetUp();
        fs::remove(root_.path() + "Resources/plugins/Ulvaron/resources/" + c.missing);
        EXPECT_EQ(Load(c.version), c.started);
        const std::vector<std::string>& log = log_;
        EXPECT_EQ(log.front(), "startup v3.0.0");
        EXPECT_EQ(LinesWith(log, "XP11 detected").size(), c.xp11_line ? 1u : 0u);
        if (!c.started) {
            // The failing object's full path has to be in the last line, as start gives up there.
            EXPECT_EQ(log.back(), "error loading obj: " + root_.path() +
                                      "Resources/plugins/Ulvaron/resources/SafedockT2-6m-pole.obj");
            EXPECT_EQ(sim::LoadedObjectCount(), 1);  // the marshaller stays loaded
        } else {
            EXPECT_EQ(plugin_->name(), "Ulvaron v3.0.0");
            EXPECT_EQ(plugin_->signature(), "quenfo.Ulvaron");
            EXPECT_EQ(plugin_->description(), "Automatically provides DGS for gateway airports");
            // The marshaller and one display object, whichever version is running.
            EXPECT_EQ(sim::LoadedObjectCount(), 2);
            EXPECT_TRUE(sim::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
            EXPECT_TRUE(sim::FeatureEnabled("XPLM_USE_NATIVE_WIDGET_WINDOWS"));
            EXPECT_TRUE(fs::is_directory(root_.path() + "Output/Ulvaron"));
        }
        TearDown();
        // Must hold after the failed start too: the marshaller loaded before the failure is
        // released when the plugin is stopped.
        EXPECT_EQ(sim::LoadedObjectCount(), 0);
        enabled_ = false;
    }
}

TEST(PluginFolder, IsTwoLevelsAboveThePluginFile) {
    // The result keeps its final separator and the kind of slash it came with, and the name of the
    // folder does not matter. It is empty when the path is not deep enough, when one of the parts
    // is empty, as in Ulvaron//Ulvaron.xpl, or when the file name does not end as a plugin's does.
    struct {
        const char* file;
        const char* folder;  // empty: not a plugin file's path
    } cases[] = {
        {"/X-Plane 12/Resources/plugins/Ulvaron-3.0.0/lin_x64/Ulvaron.xpl",
         "/X-Plane 12/Resources/plugins/Ulvaron-3.0.0/"},
        {"C:/Users/J\xc3\xb6rg/X-Plane 12/Resources/plugins/Ulvaron/win_x64/Ulvaron.xpl",
         "C:/Users/J\xc3\xb6rg/X-Plane 12/Resources/plugins/Ulvaron/"},
        {"C:\\X-Plane 12\\Resources\\plugins\\DGS\\win_x64\\Ulvaron.xpl",
         "C:\\X-Plane 12\\Resources\\plugins\\DGS\\"},
        {"/X-Plane 11/Resources/plugins/Ulvaron/64/lin.xpl",
         "/X-Plane 11/Resources/plugins/Ulvaron/"},
        {"", ""},
        {"Ulvaron.xpl", ""},
        {"lin_x64/Ulvaron.xpl", ""},
        {"/lin_x64/Ulvaron.xpl", ""},
        {"/X-Plane 12/Resources/plugins/Ulvaron//Ulvaron.xpl", ""},
        {"/X-Plane 12/Resources/plugins/Ulvaron/lin_x64/Ulva", ""},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(plugin_folder(c.file), c.folder);
    }
}

TEST_F(LoadedPlugin, StartsFromAFolderOfAnyName) {
    // Removes the folder with the usual name that SetUp wrote. A path fixed to that name would
    // then fail instead of finding the old files.
    fs::remove_all(root_.path() + "Resources/plugins/Ulvaron");
    const std::string folder = root_.path() + "Resources/plugins/Ulvaron-3.0.0/";
    WriteSimulatorRoot(root_, kGlobalAirports, "Ulvaron-3.0.0");
    ASSERT_EQ(Load(120000, "Ulvaron-3.0.0"), 1) << ::testing::PrintToString(log_);
    EXPECT_EQ(LinesWith(log_, "error loading obj"), std::vector<std::string>{});
    // The output folder does not follow the plugin folder's name.
    EXPECT_TRUE(fs::is_directory(root_.path() + "Output/Ulvaron"));

    SendPlaneLoaded(*plugin_, true);
    EXPECT_EQ(LinesWith(TakeLog(), "Can't open '"),
              (std::vector<std::string>{"Can't open '" + folder + "acf_use_engine_running.txt'",
                                        "Can't open '" + folder + "acf_dont_connect_jetway.txt'"}));
    sim::RunFor(12.5f);
    // Ends the test when nothing was drawn, as the loop below would otherwise pass without
    // checking a single path.
    ASSERT_FALSE(sim::Instances().empty());
    for (const sim::Instance* instance : sim::Instances())
        EXPECT_EQ(instance->object_path, folder + "resources/SafedockT2-6m-pole.obj");
}

TEST_F(LoadedPlugin, RefusesToStartWithoutAirports) {
    // The plugin folder stays complete, so the refusal can only come from the missing airports.
    fs::remove(root_.path() + "Global Scenery/Global Airports/Earth nav data/apt.dat");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(log_.back(), "init failure: Can't load airports");
}

TEST_F(LoadedPlugin, PublishesItsDatarefs) {
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(XPLMGetDataf(XPLMFindDataRef("Ulvaron/dgs/status")), -1.0f);
    EXPECT_EQ(XPLMGetDataf(XPLMFindDataRef("Ulvaron/dgs/vdgs_brightness")), -1.0f);
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 0);

    XPLMDataRef mode = XPLMFindDataRef("Ulvaron/operation_mode");
    TakeLog();
    std::vector<int> read;  // the mode as other plugins read it after each write
    // Writes a change, the same value again, two invalid ones and the way back. The five writes
    // give four log lines, since writing the mode already set is silent, and the invalid values
    // leave 1 in place.
    for (int value : {1, 1, 2, -1, 0}) {
        XPLMSetDatai(mode, value);
        read.push_back(XPLMGetDatai(mode));
    }
    EXPECT_EQ(read, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "API: operation_mode set to Manual",
                             "API: trying to set invalid operation_mode 2, ignored",
                             "API: trying to set invalid operation_mode -1, ignored",
                             "API: operation_mode set to Automatic",
                         }));
    // The write reaches a dataref without a writer, so it is expected to change nothing and raise
    // no error.
    XPLMSetDatai(XPLMFindDataRef("Ulvaron/on_ground"), 1);  // read only
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 0);
}

TEST_F(LoadedPlugin, PlaneLoadedOnlyForTheUsersAircraft) {
    ASSERT_EQ(Load(), 1);
    // Message 102 is the simulator's plane-loaded message and its parameter the aircraft's index,
    // 0 for the user's own. 101 reports a crash. Neither 102 for aircraft 1 nor 101 may lead to a
    // load.
    plugin_->ReceiveMessage(102, 1);
    plugin_->ReceiveMessage(101, 0);
    EXPECT_TRUE(LinesWith(TakeLog(), "plane loaded:").empty());
    plugin_->ReceiveMessage(102, 0);
    EXPECT_EQ(LinesWith(TakeLog(), "plane loaded:").size(), 1u);
}

TEST_F(LoadedPlugin, GroundDetectionWithItsDeadTime) {
    // A helicopter counts as on the ground under 10 m, whatever the gear force; other aircraft do
    // when the force is not 0, whatever the height. A force that is not a number compares unequal
    // to 0 and so counts as on the ground.
    struct {
        const char* what;
        bool helicopter;
        float y_agl, gear_force;
        int on_ground;
    } cases[] = {
        {"helicopter at 9.99 m", true, 9.99f, 0.0f, 1},
        {"helicopter at 10 m", true, 10.0f, 1000.0f, 0},
        {"gear force 0", false, 0.0f, 0.0f, 0},
        {"gear force -0.5", false, 20.0f, -0.5f, 1},
        {"gear force not a number", false, 20.0f, std::nanf(""), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Load(), 1);
        // Set before the message, because whether the aircraft is a helicopter is read when it is
        // loaded.
        sim::SetInt("sim/aircraft2/metadata/is_helicopter", c.helicopter);
        plugin_->ReceiveMessage(102, 0);
        sim::SetFloat("sim/flightmodel2/position/y_agl", c.y_agl);
        sim::SetFloat("sim/flightmodel/forces/fnrml_gear", c.gear_force);
        // The calls up to here come at 2, 4, 6 and 8 seconds, all within the dead time. The 3
        // seconds added below bring in the calls at 10 and 12.
        sim::RunFor(9.5f);
        EXPECT_EQ(Dataref("Ulvaron/on_ground"), 0);  // nothing is taken over in the first 10 s
        sim::RunFor(3.0f);
        EXPECT_EQ(Dataref("Ulvaron/on_ground"), c.on_ground);
        TearDown();
        enabled_ = false;
    }
}

TEST_F(LoadedPlugin, GroundChangesComeTenSecondsAfterTheLastOne) {
    ASSERT_EQ(Load(), 1);
    // In Manual mode a landing loads no airport, which leaves the ground state as the thing under
    // test.
    SetMode(1);
    Aircraft(true);
    sim::RunFor(12.5f);  // on the ground from the start: taken over at the first call after 10 s
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 1);
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);  // off at 12.5 s
    sim::RunFor(9.0f);
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 1);  // not before 10 s after the last change
    // Now at 24.5 s. The call at 22 s is exactly 10 s after the change at 12 and does not take the
    // new state yet; the one at 24 does.
    sim::RunFor(3.0f);
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 0);  // taken over at 24 s
    sim::RunFor(3.5f);
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 1000.0f);  // a bounce at 28 s
    sim::RunFor(2.0f);
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);  // over at 30 s
    // At 40 s. The bounce lay within 10 s of the change at 24 and was over before the dead time
    // ended at 34, so no call took it.
    sim::RunFor(10.0f);
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 0);
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 1000.0f);
    sim::RunFor(2.5f);
    EXPECT_EQ(Dataref("Ulvaron/on_ground"), 1);
    // On at 12 s, off at 24 and on at 42; a bounce that got through would add two more.
    EXPECT_EQ(LinesWith(TakeLog(), "transition to on_ground").size(), 3u);
}

TEST_F(LoadedPlugin, LandingActivatesInAutomaticModeOnlyAndTakeOffDropsTheAirport) {
    ASSERT_EQ(Load(), 1);
    Aircraft(true);
    sim::RunFor(12.5f);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(LinesWith(log, "transition to on_ground: 1").size(), 1u);
    EXPECT_EQ(LinesWith(log, "now on airport: XTST").size(), 1u);
    EXPECT_EQ(LinesWith(log, "airport loaded: 'XTST', new state: ACTIVE").size(), 1u);

    // A gear force of 0 puts the aircraft in the air without moving it, so the airport goes
    // because of the take-off and not because of a new position.
    sim::SetFloat("sim/flightmodel/forces/fnrml_gear", 0.0f);
    sim::RunFor(12.0f);  // 10 s after the landing
    log = TakeLog();
    EXPECT_EQ(LinesWith(log, "transition to on_ground: 0").size(), 1u);
    EXPECT_EQ(LinesWith(log, "Airport 'XTST' destructed").size(), 1u);

    // The second half starts afresh in the same test. Load succeeds here and sets the enabled flag
    // itself, so it need not be cleared in between.
    TearDown();
    SetUp();
    ASSERT_EQ(Load(), 1);
    SetMode(1);
    Aircraft(true);
    sim::RunFor(12.5f);
    log = TakeLog();
    EXPECT_EQ(LinesWith(log, "transition to on_ground: 1").size(), 1u);
    // The landing is noticed in Manual mode as well; what is left out is the search for an
    // airport, which the command then does.
    EXPECT_TRUE(LinesWith(log, "now on airport").empty());
    XPLMCommandOnce(XPLMFindCommand("Ulvaron/activate"));
    EXPECT_EQ(LinesWith(TakeLog(), "airport loaded: 'XTST', new state: ACTIVE").size(), 1u);
}

TEST_F(LoadedPlugin, ActivationCases) {
    ASSERT_EQ(Load(), 1);
    XPLMCommandRef activate = XPLMFindCommand("Ulvaron/activate");
    SetMode(1);

    Aircraft(false);
    // In the air the command is logged and refused, and nothing else may appear in the log.
    XPLMCommandOnce(activate);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"cmd manually_activate",
                                                   "can't set active when not on ground"}));

    // With the beacon off the airport is loaded INACTIVE; activating again keeps it.
    Land();
    // No frame is run between the switch and the command. The state must therefore follow the
    // switch at once and not after the debouncer's off-delay.
    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    XPLMCommandOnce(activate);
    EXPECT_EQ(LinesWith(TakeLog(), "airport loaded: 'XTST', new state: INACTIVE").size(), 1u);
    XPLMCommandOnce(activate);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(LinesWith(log, "now on airport: XTST").size(), 1u);
    // The airport is already loaded, so no stand may be built again; the state line is still
    // logged.
    EXPECT_TRUE(LinesWith(log, "constructed").empty());
    EXPECT_EQ(LinesWith(log, "airport loaded: 'XTST', new state: INACTIVE").size(), 1u);

    // Another airport: the new one is built before the old one goes.
    sim::SetFloat("sim/flightmodel/position/latitude", 50.1f);
    XPLMCommandOnce(activate);
    log = TakeLog();
    auto built = std::find(log.begin(), log.end(),
                           "Stand 'C1', is_wet: 0, type: 0, dgs_dist: 25.0 constructed");
    auto dropped = std::find(log.begin(), log.end(), "Airport 'XTST' destructed");
    // Both searches must have found their line before the iterators are compared, or the order
    // would be judged by the end of the log.
    ASSERT_NE(built, log.end());
    ASSERT_NE(dropped, log.end());
    // Both iterators point into the same log, so the smaller one is the earlier line.
    EXPECT_LT(built, dropped);

    // Active: a further activation does nothing at all.
    sim::SetInt("sim/cockpit2/switches/beacon_on", 1);
    XPLMCommandOnce(activate);
    EXPECT_EQ(LinesWith(TakeLog(), "airport loaded: 'XTWO', new state: ACTIVE").size(), 1u);
    XPLMCommandOnce(activate);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"cmd manually_activate"});
}

TEST_F(LoadedPlugin, NoAirportInTheNavigationData) {
    with_nav_airports_ = false;
    // The framework has already run SetUp with both airports in place. The flag takes effect by
    // running it again.
    SetUp();
    ASSERT_EQ(Load(), 1);
    SetMode(1);
    // The position goes through a float, which near 50 has steps of about 0.000004. This is why
    // the log shows 50.12345505 and not the figures given here.
    Aircraft(true, 50.123456789, 8.5);
    sim::RunFor(12.5f);
    TakeLog();
    XPLMCommandOnce(XPLMFindCommand("Ulvaron/activate"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "cmd manually_activate",
                             "airport could not be identified at 50.12345505,8.50000000"}));
}

TEST_F(LoadedPlugin, CommandsActAtTheirBeginPhaseAndTheMenuRunsThem) {
    ASSERT_EQ(Load(), 1);
    // Held for five frames, the command passes through its begin, continue and end phases. One log
    // line each shows that the later phases do nothing; otherwise a held key would open and close
    // the window over and over.
    sim::PressCommand("Ulvaron/toggle_ui");
    sim::RunFrames(5);
    sim::ReleaseCommand("Ulvaron/toggle_ui");
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(LinesWith(log, "cmd toggle_ui").size(), 1u);
    EXPECT_EQ(LinesWith(log, "toggle_ui called").size(), 1u);

    EXPECT_EQ(sim::MenuItems("Plugins"), std::vector<std::string>{"Ulvaron"});
    EXPECT_EQ(sim::MenuItems("Ulvaron"),
              (std::vector<std::string>{"Manually activate", "Cycle DGS", "Move DGS closer by 2m",
                                        "Toggle UI", "Next stand", "Previous stand"}));
    // Pairs each menu item with its command. The texts differ for some, for example Toggle UI and
    // Open UI, so neither can be derived from the other.
    struct {
        const char* item;
        const char* command;
        const char* description;
    } cases[] = {
        {"Manually activate", "Ulvaron/activate", "Manually activate searching for stands"},
        {"Cycle DGS", "Ulvaron/cycle_dgs", "Cycle DGS between Marshaller, VDGS"},
        {"Move DGS closer by 2m", "Ulvaron/move_dgs_closer", "Move DGS closer by 2m"},
        {"Toggle UI", "Ulvaron/toggle_ui", "Open UI"},
        {"Next stand", "Ulvaron/next_stand", "Pick the next stand of the list"},
        {"Previous stand", "Ulvaron/previous_stand", "Pick the previous stand of the list"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(sim::CommandDescription(c.command), c.description);
        int before = sim::CommandCount(c.command);
        // Twice each way, so that a toggle is back where it started before it is compared.
        XPLMCommandOnce(XPLMFindCommand(c.command));
        XPLMCommandOnce(XPLMFindCommand(c.command));
        // Kept as the reference: choosing the menu item twice must log exactly the same lines.
        std::vector<std::string> by_command = TakeLog();
        ASSERT_TRUE(sim::ChooseMenuItem("Ulvaron", c.item));
        ASSERT_TRUE(sim::ChooseMenuItem("Ulvaron", c.item));
        EXPECT_EQ(TakeLog(), by_command);
        // Two direct calls and two menu choices. The count rises by four only if the menu item
        // runs the command itself and not just the same code.
        EXPECT_EQ(sim::CommandCount(c.command), before + 4);
    }
}

TEST_F(LoadedPlugin, DisableDropsTheAirportAndTheProbe) {
    ASSERT_EQ(Load(), 1);
    // Disabled before an airport was loaded: the probe goes, and with nothing to drop no line is
    // logged.
    plugin_->Disable();
    EXPECT_EQ(sim::ProbeCount(), 0);
    EXPECT_TRUE(TakeLog().empty());
    // The same started plugin has to work again after being enabled a second time, so the landing
    // that follows loads the airport as usual.
    ASSERT_EQ(plugin_->Enable(), 1);
    Land();
    TakeLog();
    plugin_->Disable();
    // The plugin is disabled by now, and TearDown would do it a second time.
    enabled_ = false;
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Airport 'XTST' destructed"});
    EXPECT_EQ(sim::ProbeCount(), 0);
}

TEST_F(LoadedPlugin, AnExceptionStopsThePluginForGood) {
    ASSERT_EQ(Load(), 1);
    // The aircraft's own position is set, and its nose wheel is 11 m ahead of it: 50 - 11 = 39.
    sim::SetFloat("sim/flightmodel/position/local_z", 50.0f);  // 39 m before A1's stop
    Land();
    sim::RunFor(3.0f);  // docking: the stand search has found A1
    TakeLog();
    // Armed after the stand was found, so the fault strikes while the display is being placed,
    // inside the flight loop.
    sim::ThrowOnNextCall("XPLMInstanceSetPosition");
    sim::RunFor(3.0f);
    // One line for three seconds of flying: after the fault the plugin must not run into it again
    // and again.
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"fatal error: 'injected fault in XPLMInstanceSetPosition'"});
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);

    // The simulator goes on sending messages and may disable and enable the plugin. The message
    // must do nothing and Enable must answer 0, so the plugin stays off until it is loaded anew.
    plugin_->ReceiveMessage(102, 0);
    plugin_->Disable();
    EXPECT_EQ(plugin_->Enable(), 0);
    enabled_ = false;
    std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(LinesWith(log, "plane loaded").empty());
}

TEST_F(LoadedPlugin, AnExceptionInACommandIsContainedToo) {
    ASSERT_EQ(Load(), 1);
    SetMode(1);
    // In Manual mode the landing loads no airport, so the command below has the whole activation
    // to do and meets the fault there.
    Land();
    TakeLog();
    sim::ThrowOnNextCall("XPLMGetDataf");
    XPLMCommandOnce(XPLMFindCommand("Ulvaron/activate"));
    EXPECT_EQ(LinesWith(TakeLog(), "fatal error: 'injected fault in XPLMGetDataf'").size(), 1u);
    sim::RunFor(3.0f);
    // A fault in a command handler ends the flight loop as well, just as one in the loop does.
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);
}

// Puts the test A320 (nose wheel 11 m ahead) with its nose wheel `nose_dist` before A1's stop
// and `lateral` right of its line, heading along it.
void NoseAtA1(float nose_dist, float lateral = 0.0f) {
    // Builds the position from the stand's own axes and writes it through SetFloat, so that the
    // distances in the tests are measured from the stop and not from the map.
    StandAxes(TestAirport::kLat, TestAirport::kA1Lon, 0.0f)
        .AircraftAt(lateral, nose_dist, 0.0f, 11.0f)
        .WriteWith(sim::SetFloat);
}

// Taxis the nose wheel along A1's line from `from` to `to` metres before its stop at `speed`,
// a frame at a time; `each(nose_dist)` after every frame.
template <class Each>
void TaxiToA1(float from, float to, float speed, float lateral, Each each) {
    // A step is a thirtieth of the speed, 0.167 m at 5 m/s. The last step is cut so that the nose
    // wheel ends exactly at `to`, which also ends the loop. With `from` at or before `to` nothing
    // is moved and `each` is not called.
    for (float d = from; d > to;) {
        d = std::max(to, d - speed / 30.0f);
        NoseAtA1(d, lateral);
        sim::RunFrames(1);
        each(d);
    }
}

bool AnyDgsShowsSlow() {
    // The size check picks the instances that take all eleven values and keeps the access to index
    // 10 within bounds.
    for (const sim::Instance* inst : sim::Instances())
        if (inst->values.size() == 11 && inst->values[10] == 1.0f) return true;
    return false;
}

TEST_F(LoadedPlugin, AFastApproachShowsSlowInTheLastThirtyMetresAndNoOtherDoes) {
    // One speed above the limit for the warning and one below it. The limit itself is not pinned:
    // it lies somewhere from 2.4 to 5 m/s.
    struct {
        float speed;  // m/s down to 10 m out, then 1 m/s
        bool slow;
    } cases[] = {{5.0f, true}, {2.4f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        SetUp();
        ASSERT_EQ(Load(), 1);
        // Placed well outside the last thirty metres before the landing, so the stand is found
        // with the aircraft standing still.
        NoseAtA1(80);
        Land();
        // -1 means not seen yet. It also makes the lower bounds below fail if the warning does not
        // appear or does not go.
        float shown_at = -1, gone_at = -1;
        // Notes the first distance with the warning and the first one without it after that. Later
        // changes are not recorded here; the count of log lines covers them.
        auto watch = [&](float d) {
            const bool slow = AnyDgsShowsSlow();
            if (slow && shown_at < 0) shown_at = d;
            if (!slow && shown_at >= 0 && gone_at < 0) gone_at = d;
        };
        TaxiToA1(80, 10, c.speed, 0, watch);
        // The same watcher goes on, so a warning shown on the fast leg can be seen to go on the
        // slow one.
        TaxiToA1(10, 0.2f, 1.0f, 0, watch);
        if (c.slow) {
            EXPECT_LE(shown_at, 30.0f);
            // 3 m at 5 m/s are 0.6 s, the time the plugin has for noticing the approach.
            EXPECT_GT(shown_at, 27.0f);  // within a few steps of the 30 m
            EXPECT_LT(gone_at, 10.0f);
            // At 1 m/s the two metres from 10 to 8 give it 2 s to take the warning back.
            EXPECT_GT(gone_at, 8.0f);  // a few steps after the pilot slowed
        } else {
            EXPECT_EQ(shown_at, -1.0f);
        }
        // One line for the whole approach, not one for each step in which the warning is up.
        EXPECT_EQ(LinesStartingWith(TakeLog(), "SLOW shown").size(), c.slow ? 1u : 0u);
        TearDown();
        enabled_ = false;
    }
}

TEST_F(LoadedPlugin, StatusDatarefsFollowAnArrival) {
    ASSERT_EQ(Load(), 1);
    struct Status {
        std::string airport, stand;
        int state, dgs_type;
        float distance, lateral;
    };
    // Reads the six datarefs anew at each call, so a copy taken earlier does not follow later
    // frames.
    auto status = [] {
        return Status{
            sim::GetString("Ulvaron/status/airport"), sim::GetString("Ulvaron/status/stand"),
            sim::GetInt("Ulvaron/status/state"),      sim::GetInt("Ulvaron/status/dgs_type"),
            sim::GetFloat("Ulvaron/status/distance"), sim::GetFloat("Ulvaron/status/lateral")};
    };
    Status s = status();
    EXPECT_EQ(s.airport + "|" + s.stand, "|");
    // Without an airport the state is 0 and the display type -1, since 0 could be taken for a
    // type.
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.dgs_type, -1);
    EXPECT_EQ(s.distance, 0.0f);

    // One metre right of the line, so that the lateral value can be told from an unset 0 during
    // the whole approach.
    NoseAtA1(120, 1.0f);
    Land();
    s = status();
    EXPECT_EQ(s.airport + "|" + s.stand, "XTST|A1");
    EXPECT_EQ(s.state, Airport::ENGAGED);
    EXPECT_EQ(s.dgs_type, kVDGS);
    EXPECT_EQ(s.distance, 0.0f);  // engaged, not yet guided

    // Larger than the starting distance, so the first tracked frame passes the comparison.
    float last = 1000;
    int tracked = 0;
    auto tracking = [&](float d) {
        s = status();
        // Frames in other states are skipped. The counter shows afterwards that enough of them
        // were checked.
        if (s.state != Airport::TRACK) return;
        ++tracked;
        // Measured at the last step, at most 0.2 s ago.
        EXPECT_GE(s.distance, d - 0.01f);
        // In 0.2 s at 2 m/s the aircraft moves 0.4 m closer, so the value published may be that
        // much too large; 0.01 is for rounding.
        EXPECT_LE(s.distance, d + 0.41f);
        EXPECT_LE(s.distance, last);
        EXPECT_NEAR(s.lateral, 1.0f, 0.01f);
        last = s.distance;
    };
    TaxiToA1(120, 50, 2.0f, 1.0f, tracking);
    XPLMCommandRef cycle = XPLMFindCommand("Ulvaron/cycle_dgs");
    // Switched in the middle of the guidance and back again; the second leg goes on with the same
    // watcher, so the distance must not jump up through it.
    XPLMCommandOnce(cycle);
    EXPECT_EQ(status().dgs_type, kMarshaller);
    XPLMCommandOnce(cycle);
    EXPECT_EQ(status().dgs_type, kVDGS);
    TaxiToA1(50, 0, 2.0f, 1.0f, tracking);
    // 105 m take 52.5 s, which at 30 frames a second makes 1575 frames.
    EXPECT_GT(tracked, 1500);  // about 105 m at 2 m/s
    sim::RunFor(1.0f);
    s = status();
    EXPECT_EQ(s.state, Airport::GOOD);
    EXPECT_NEAR(s.distance, 0.0f, 0.01f);

    sim::SetFloat("sim/flightmodel/controls/parkbrake", 1.0f);
    sim::RunFor(1.0f);
    EXPECT_EQ(status().state, Airport::PARKED);
    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    // Longer than the beacon's off-delay of 3 s, so the switch has taken effect by then.
    sim::RunFor(4.0f);
    EXPECT_EQ(status().state, Airport::DONE);
    sim::RunFor(6.0f);
    s = status();
    // The airport stays loaded after the departure of the guidance, while the stand and the values
    // that belong to it go back to their resting state.
    EXPECT_EQ(s.airport + "|" + s.stand, "XTST|");
    EXPECT_EQ(s.state, Airport::INACTIVE);
    EXPECT_EQ(s.dgs_type, -1);
    EXPECT_EQ(s.distance, 0.0f);
    EXPECT_EQ(s.lateral, 0.0f);
}

TEST_F(LoadedPlugin, ByteDatarefsGiveTheirSizeAndAnyPart) {
    ASSERT_EQ(Load(), 1);
    Land();
    XPLMDataRef airport = XPLMFindDataRef("Ulvaron/status/airport");
    // A read without a buffer asks for the size.
    EXPECT_EQ(XPLMGetDatab(airport, nullptr, 0, 0), 5);  // "XTST" and its NUL
    char part[8] = "-------";
    EXPECT_EQ(XPLMGetDatab(airport, part, 1, 2), 2);
    // Two bytes from offset 1 and nothing behind them: the dashes show that no terminating zero
    // was added.
    EXPECT_EQ(std::string(part), "TS-----");
    // Eight bytes are asked for, but from offset 3 just the last letter and the zero are left.
    EXPECT_EQ(XPLMGetDatab(airport, part, 3, 8), 2);
    EXPECT_EQ(std::string(part), "T");
    // Offset 5 is the first one behind the data and gives nothing, as does a negative one; neither
    // may read outside the name.
    for (int offset : {-1, 5}) EXPECT_EQ(XPLMGetDatab(airport, part, offset, 8), 0);
    char name[] = "A1";
    XPLMSetDatab(airport, name, 0, 2);  // read only
    EXPECT_EQ(sim::GetString("Ulvaron/status/airport"), "XTST");
}

// Three stands for the list: Automatic, A1, B1, C1.
const std::string kThreeStands =
    "I\n1100 Version\n\n1 0 0 0 XTRI Three Stands\n54 118100 TWR\n"
    "1300 50.0 8.0 0.0 gate jets A1\n1300 50.0 8.001 0.0 gate jets B1\n"
    "1300 50.0 8.002 0.0 gate jets C1\n";

// The list's current line and the window's status line, or "hidden" when the window is.
std::string WindowPick() {
    // The window is looked up by its title. It may not exist before it is first opened, which is
    // reported like a hidden one.
    XPWidgetID window = sim::WidgetWithDescriptor("Ulvaron v3.0.0");
    if (!window || !XPIsWidgetVisible(window)) return "hidden";
    for (XPWidgetID w : sim::Widgets()) {
        int is_list = 0;
        // The call tells through its last argument whether the widget has the property at all,
        // which singles out the list box among the widgets.
        XPGetWidgetProperty(w, listbox_data, &is_list);
        if (!is_list) continue;
        for (XPWidgetID line : sim::Widgets()) {
            char text[100] = {};
            XPGetWidgetDescriptor(line, text, sizeof text);
            // The status line is recognised by the airport in its text. The result joins the
            // list's index and that text, such as "2 B1 @ XTRI", so a list and a caption that
            // disagree fail the comparison.
            if (std::string(text).find(" @ XTRI") != std::string::npos)
                return std::to_string(XPGetWidgetProperty(w, listbox_current_item, nullptr)) + " " +
                       text;
        }
    }
    return "no list";
}

TEST_F(LoadedPlugin, NextAndPreviousStandStepThroughTheListAsItsClicksDo) {
    // Replaces the world that SetUp made, before the plugin is loaded and reads its airports.
    SetUpPluginBinaryWorld(root_, kThreeStands);
    sim::AddNavAirport("XTRI", 50.0, 8.0);
    ASSERT_EQ(Load(), 1);
    XPLMCommandRef next = XPLMFindCommand("Ulvaron/next_stand");
    XPLMCommandRef previous = XPLMFindCommand("Ulvaron/previous_stand");
    XPLMCommandOnce(next);  // no airport yet
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"cmd next_stand", "no airport loaded: no stand to pick"}));
    Land();

    // Presses and reads the pick back through the dataref, where an empty name stands for
    // Automatic.
    auto press = [](XPLMCommandRef command) {
        XPLMCommandOnce(command);
        return sim::GetString("Ulvaron/selected_stand");
    };
    // The window closed, never opened yet.
    EXPECT_EQ(press(next), "A1");
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(LinesStartingWith(log, "cmd "), std::vector<std::string>{"cmd next_stand"});
    // The pick is logged once, so stepping the list must not report it a second time.
    EXPECT_EQ(LinesWith(log, "selected ramp"), std::vector<std::string>{"selected ramp is 'A1'"});
    EXPECT_EQ(WindowPick(), "hidden");
    EXPECT_EQ(press(next), "B1");
    EXPECT_EQ(press(next), "C1");
    // The list is a ring of four: Automatic, A1, B1, C1 and back to Automatic.
    EXPECT_EQ(press(next), "");  // Automatic, after the last
    EXPECT_EQ(press(next), "A1");
    TakeLog();
    EXPECT_EQ(press(previous), "");
    EXPECT_EQ(LinesStartingWith(TakeLog(), "cmd "), std::vector<std::string>{"cmd previous_stand"});
    EXPECT_EQ(press(previous), "C1");  // from Automatic back to the last
    EXPECT_EQ(press(previous), "B1");
    sim::RunFor(2.5f);  // the next docking step, 2 s at most while no stand is served
    EXPECT_EQ(sim::GetString("Ulvaron/status/stand"), "B1");  // the pick is served

    XPLMCommandOnce(XPLMFindCommand("Ulvaron/toggle_ui"));
    // The picks were made before the window was first opened, so it has to take the current one
    // over; from here on it must follow each step.
    EXPECT_EQ(WindowPick(), "2 B1 @ XTRI");  // the window opens on the pick
    EXPECT_EQ(press(previous), "A1");
    EXPECT_EQ(WindowPick(), "1 A1 @ XTRI");
    EXPECT_EQ(press(previous), "");
    EXPECT_EQ(WindowPick(), "0 Automatic @ XTRI");
    EXPECT_EQ(press(previous), "C1");
    EXPECT_EQ(WindowPick(), "3 C1 @ XTRI");
    // The menu items do what the commands do.
    ASSERT_TRUE(sim::ChooseMenuItem("Ulvaron", "Next stand"));
    // From C1 one step on is Automatic, and the item below goes back to C1.
    EXPECT_EQ(sim::GetString("Ulvaron/selected_stand"), "");
    ASSERT_TRUE(sim::ChooseMenuItem("Ulvaron", "Previous stand"));
    EXPECT_EQ(sim::GetString("Ulvaron/selected_stand"), "C1");
}

TEST_F(LoadedPlugin, SelectedStandPicksTheStandOfTheNameWritten) {
    SetUpPluginBinaryWorld(root_, kThreeStands);
    sim::AddNavAirport("XTRI", 50.0, 8.0);
    ASSERT_EQ(Load(), 1);
    // Gives the first API line of the log, or "-" when there is none, together with the name read
    // back. The name is a copy because XPLMSetDatab takes a pointer that is not const.
    auto write = [](std::string name) {
        XPLMSetDatab(XPLMFindDataRef("Ulvaron/selected_stand"), name.data(), 0, int(name.size()));
        std::vector<std::string> api = LinesStartingWith(TakeLog(), "API: ");
        return (api.empty() ? std::string("-") : api[0]) + " | " +
               sim::GetString("Ulvaron/selected_stand");
    };
    EXPECT_EQ(write("B1"), "API: no airport loaded, selected_stand 'B1' ignored | ");
    Land();
    XPLMCommandOnce(XPLMFindCommand("Ulvaron/toggle_ui"));
    TakeLog();
    EXPECT_EQ(write("B1"), "API: selected_stand set to 'B1' | B1");
    EXPECT_EQ(WindowPick(), "2 B1 @ XTRI");
    // Writing the current pick again leaves no API line, so a tool that writes on each frame does
    // not fill the log.
    EXPECT_EQ(write("B1"), "- | B1");  // the same again: nothing to do
    // An unknown name leaves the former pick in place and does not fall back to Automatic.
    EXPECT_EQ(write("Z9"), "API: no stand 'Z9' at 'XTRI', selected_stand unchanged | B1");
    // The seven bytes are C1, a zero and junk. The name ends at the zero, though the length given
    // covers the rest.
    EXPECT_EQ(write(std::string("C1\0junk", 7)), "API: selected_stand set to 'C1' | C1");
    // A write of no bytes at all is the way back to Automatic.
    EXPECT_EQ(write(""), "API: selected_stand set to '' | ");
    EXPECT_EQ(WindowPick(), "0 Automatic @ XTRI");
    char b1[] = "B1";
    // The offset counts within the dataref. A name written in part is refused, not joined with the
    // current one.
    XPLMSetDatab(XPLMFindDataRef("Ulvaron/selected_stand"), b1, 1, 2);
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"API: selected_stand written at offset 1, ignored"});
}

TEST_F(LoadedPlugin, OffersItsDatarefsToTheDatarefToolsOnce) {
    ASSERT_EQ(Load(), 1);
    // The tools may load after this plugin: they are looked for at the first flight loop.
    std::vector<std::string> offered[2];
    const char* const tools[] = {"xplanesdk.examples.DataRefEditor", "com.leecbaker.datareftool"};
    for (int i = 0; i < 2; ++i)
        sim::AddPeerPlugin(tools[i], [&, i](int from, int message, void* param) {
            // The index is captured by value since this runs later, in RunFor, when the loop's
            // variable is gone. The text is copied into a string because the pointer belongs to
            // the sender.
            EXPECT_EQ(from, plugin_->id());
            EXPECT_EQ(message, 0x01000000);
            offered[i].push_back(static_cast<const char*>(param));
        });
    // Time for several flight loops, so an offer repeated at each of them would show up as extra
    // names.
    sim::RunFor(6.0f);
    // The comparison covers the order and the number too. The values under Ulvaron/dgs are not
    // offered.
    const std::vector<std::string> names = {
        "Ulvaron/operation_mode",  "Ulvaron/on_ground",      "Ulvaron/selected_stand",
        "Ulvaron/status/airport",  "Ulvaron/status/stand",   "Ulvaron/status/state",
        "Ulvaron/status/distance", "Ulvaron/status/lateral", "Ulvaron/status/dgs_type"};
    EXPECT_EQ(offered[0], names);
    EXPECT_EQ(offered[1], names);
    EXPECT_EQ(
        LinesStartingWith(TakeLog(), "API: datarefs offered"),
        (std::vector<std::string>{"API: datarefs offered to 'xplanesdk.examples.DataRefEditor'",
                                  "API: datarefs offered to 'com.leecbaker.datareftool'"}));
}

// All a user can reach of the plugin: every command, pressed and through the menu; the window,
// drawn and each of its widgets clicked; every dataref read, and the mode written.
void UseEverything() {
    const char* const commands[] = {"Ulvaron/cycle_dgs",  "Ulvaron/move_dgs_closer",
                                    "Ulvaron/activate",   "Ulvaron/toggle_ui",
                                    "Ulvaron/next_stand", "Ulvaron/previous_stand"};
    for (const char* command : commands) {
        // Held over one frame and released, then run once more as a whole, so each command is
        // begun twice.
        sim::PressCommand(command);
        sim::RunFrames(1);
        sim::ReleaseCommand(command);
        XPLMCommandOnce(XPLMFindCommand(command));
    }
    for (const std::string& item : sim::MenuItems("Ulvaron")) sim::ChooseMenuItem("Ulvaron", item);
    sim::PressCommand("Ulvaron/toggle_ui");  // the window open for the clicks
    sim::ReleaseCommand("Ulvaron/toggle_ui");
    sim::DrawWidgets();
    // Clicks the middle of each widget's frame, for instance at 150 for the edges 100 and 200. The
    // list is taken before the first click.
    for (XPWidgetID widget : sim::Widgets()) {
        int left = 0, top = 0, right = 0, bottom = 0;
        XPGetWidgetGeometry(widget, &left, &top, &right, &bottom);
        sim::Click((left + right) / 2, (top + bottom) / 2);
    }
    sim::DrawWidgets();
    for (const char* name :
         {"Ulvaron/dgs/status", "Ulvaron/dgs/lr", "Ulvaron/dgs/track", "Ulvaron/dgs/azimuth",
          "Ulvaron/dgs/distance", "Ulvaron/dgs/icao_0", "Ulvaron/dgs/icao_1", "Ulvaron/dgs/icao_2",
          "Ulvaron/dgs/icao_3", "Ulvaron/dgs/vdgs_brightness", "Ulvaron/dgs/slow"})
        sim::GetFloat(name);
    for (const char* name :
         {"Ulvaron/on_ground", "Ulvaron/status/state", "Ulvaron/status/dgs_type"})
        sim::GetInt(name);
    for (const char* name : {"Ulvaron/status/distance", "Ulvaron/status/lateral"})
        sim::GetFloat(name);
    for (const char* name :
         {"Ulvaron/selected_stand", "Ulvaron/status/airport", "Ulvaron/status/stand"})
        sim::GetString(name);
    // A writable array, as XPLMSetDatab does not take a const pointer.
    char a1[] = "A1";
    XPLMSetDatab(XPLMFindDataRef("Ulvaron/selected_stand"), a1, 0, 2);
    XPLMDataRef mode = XPLMFindDataRef("Ulvaron/operation_mode");
    XPLMSetDatai(mode, 1);
    // With the plugin loaded this reads the 1 just written and sets 0, so the mode ends on
    // Automatic. After it was unloaded the same lines must simply do nothing.
    XPLMSetDatai(mode, XPLMGetDatai(mode) - 1);
    sim::RunFor(3.0f);
}

// "Reload plugins": the binary stopped and unloaded, then a copy of it loaded at another
// address. Nothing of the first may be called after it is gone, and the second is the only one
// in the menu.
TEST_F(LoadedPlugin, ReloadFromACopyLeavesNothingOfTheFirstBehind) {
    ASSERT_EQ(Load(), 1);
    Land();
    UseEverything();
    // Makes sure there was a window to leave behind, or the check for no widgets below would prove
    // nothing.
    EXPECT_FALSE(sim::Widgets().empty());
    // Taken down by hand and without DestroyWidgets, which TearDown uses: the plugin itself has to
    // remove its widgets in time.
    plugin_->Disable();
    plugin_->Stop();
    plugin_.reset();
    EXPECT_EQ(sim::MenuItems("Plugins"), std::vector<std::string>{});
    EXPECT_EQ(sim::MenuItems("Ulvaron"), std::vector<std::string>{});
    EXPECT_EQ(sim::Widgets(), std::vector<XPWidgetID>{});
    // A dataref nobody serves reads 0, while the running plugin gives -1 here, as checked again
    // after the second load.
    EXPECT_EQ(sim::GetFloat("Ulvaron/dgs/status"), 0.0f);  // no accessor left
    EXPECT_EQ(sim::GetInt("Ulvaron/status/dgs_type"), 0);
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);
    EXPECT_EQ(sim::LoadedObjectCount(), 0);
    // A callback still registered would now jump into memory that is no longer mapped, so getting
    // through this call is the check.
    UseEverything();  // reaches no code of the unloaded binary
    TakeLog();

    // A byte copy in place of the link: the loader maps it anew, at another address.
    const std::string binary = PluginBinaryIn(root_, "Ulvaron");
    // The link has to go first, because copy_file without options fails when the target exists.
    fs::remove(binary);
    fs::copy_file(ULVARON_PLUGIN_BINARY, binary);
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(sim::MenuItems("Plugins"), std::vector<std::string>{"Ulvaron"});
    // Six items and not twelve: those of the first load are gone.
    EXPECT_EQ(sim::MenuItems("Ulvaron").size(), 6u);
    EXPECT_EQ(sim::GetFloat("Ulvaron/dgs/status"), -1.0f);
    Land();
    UseEverything();
    std::vector<std::string> log = TakeLog();
    // The log was emptied after the first plugin's round, so the four belong to the copy alone.
    EXPECT_EQ(LinesWith(log, "cmd toggle_ui").size(), 4u);  // pressed, once, the menu, open
    EXPECT_EQ(LinesWith(log, "fatal error").size(), 0u);
}

}  // namespace
