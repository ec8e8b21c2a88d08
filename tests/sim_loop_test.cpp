// The substitute host's running simulator: simulated time and the flight-loop scheduler, held
// commands, menus, the nearest airport, features, injected faults and plugin binaries.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPLMMenus.h"
#include "XPLMNavigation.h"
#include "XPLMPlugin.h"
#include "XPLMProcessing.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

// A flight loop that records its calls: the arguments, and its name in a shared journal.
struct Loop {
    // The address of a Loop is the refcon the host keeps, so it must stay in place and alive for
    // as long as frames can call it.
    Loop() = default;
    Loop(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::vector<float> results;    // returned in turn, the last one again once used up
    std::function<void()> during;  // runs inside every call
    // The host's frame number at each call; the size is therefore also the number of calls so far.
    std::vector<int> counters;
    std::vector<float> since_call, since_loop;
};

// Callback shared by the tests: the refcon tells it which Loop it is running for. It does its
// recording before running `during`, so a callback that throws still leaves its traces.
float Record(float since_call, float since_loop, int counter, void* refcon) {
    auto* loop = static_cast<Loop*>(refcon);
    // Taken before the push, so the first call reads results[0].
    std::size_t n = loop->counters.size();
    loop->counters.push_back(counter);
    loop->since_call.push_back(since_call);
    loop->since_loop.push_back(since_loop);
    if (loop->journal) loop->journal->push_back(loop->name);
    // The current call is already counted here: `during` sees counters.size() == 1 in the first
    // call.
    if (loop->during) loop->during();
    // Without results the loop asks to be called at every frame.
    if (loop->results.empty()) return -1.0f;
    // With results {0.5, -2, 0}, calls 0, 1 and 2 return these in turn, and a call 3 would return
    // 0 again.
    return loop->results[std::min(n, loop->results.size() - 1)];
}

void Register(Loop& loop, float interval) {
    XPLMRegisterFlightLoopCallback(Record, interval, &loop);
}

// --- The flight-loop scheduler ----------------------------------------------------------

using SimFlightLoops = FreshWorld;

// One row of the scheduling table. Intervals and results share one scale: negative counts frames,
// positive counts seconds, and 0 means no further call.
struct Schedule {
    const char* what;
    float interval;              // at registration
    std::vector<float> results;  // what the callback returns in turn
    int frames;                  // run at 30 frames a second
    std::vector<int> calls;      // the frames it is called at
    // Flight loops still scheduled after the run: a result of 0 takes the loop out of this count.
    int active_after;
};

// Seconds turn into the first frame at or after the due time. In the row where each result sets
// the next call, the call at frame 1 returns 0.5 s, which is 15 frames, hence 16; -2 then gives
// 18, and 0 stops it.
const Schedule kSchedules[] = {
    {"every frame", -1.0f, {-1.0f}, 5, {1, 2, 3, 4, 5}, 1},
    {"every third frame", -3.0f, {-3.0f}, 10, {3, 6, 9}, 1},
    {"every 0.1 s is every third frame", 0.1f, {0.1f}, 10, {3, 6, 9}, 1},
    {"the plugin's first call 2 s after start, then stop", 2.0f, {0.0f}, 90, {60}, 0},
    {"each result sets the next call", -1.0f, {0.5f, -2.0f, 0.0f}, 40, {1, 16, 18}, 0},
    {"less than a frame waits for the next frame", -1.0f, {0.001f}, 4, {1, 2, 3, 4}, 1},
    {"a fraction of a frame waits for the next frame", -0.25f, {-0.25f}, 3, {1, 2, 3}, 1},
    {"registered inactive", 0.0f, {-1.0f}, 10, {}, 0},
};

TEST_F(SimFlightLoops, TheIntervalAndEachResultSetTheNextCall) {
    for (const Schedule& s : kSchedules) {
        SCOPED_TRACE(s.what);
        // Starts the frame numbers at 1 again and drops the previous row's loop, whose Loop object
        // has already gone out of scope.
        sim::ResetWorld();
        Loop loop;
        loop.results = s.results;
        Register(loop, s.interval);
        sim::RunFrames(s.frames);
        EXPECT_EQ(loop.counters, s.calls);
        EXPECT_EQ(sim::ActiveFlightLoops(), s.active_after);
    }
}

TEST_F(SimFlightLoops, CallbacksGetTheirElapsedTimesTheFrameAndTheirRefcon) {
    sim::SetFrameRate(10.0f);
    // Frame numbers run on from here, so the first frame after registration is 6. Two frames from
    // 5 give 7, 9 and 11; 0.3 s from 0.5 s gives 0.8 s and 1.1 s, frames 8 and 11, and the next at
    // 1.4 s lies beyond the run.
    sim::RunFrames(5);  // registered at 0.5 s
    Loop frames, seconds;
    frames.results = {-2.0f};
    seconds.results = {0.3f};
    Register(frames, -2.0f);
    Register(seconds, 0.3f);
    sim::RunFrames(7);  // up to 1.2 s

    EXPECT_EQ(frames.counters, (std::vector<int>{7, 9, 11}));
    EXPECT_EQ(seconds.counters, (std::vector<int>{8, 11}));
    // The first call has no earlier call to measure from, so its elapsed time starts at the
    // registration.
    for (float t : frames.since_call) EXPECT_NEAR(t, 0.2f, 1e-5f);
    for (float t : seconds.since_call) EXPECT_NEAR(t, 0.3f, 1e-5f);
    // Whatever a loop's own interval, this argument is the length of one frame, 1/10 s.
    for (const Loop* loop : {&frames, &seconds})
        for (float t : loop->since_loop) EXPECT_NEAR(t, 0.1f, 1e-5f);
}

TEST_F(SimFlightLoops, AreCalledInRegistrationOrderOncePerCallbackAndRefcon) {
    std::vector<std::string> journal;
    // All three share the callback Record, so it is the refcon that tells them apart for the host.
    Loop a{"A", &journal}, b{"B", &journal}, c{"C", &journal};
    Register(a, -1.0f);
    Register(b, -1.0f);
    Register(c, -1.0f);
    Register(b, -1.0f);  // again: starts over, last in the order, still one loop
    EXPECT_EQ(sim::ActiveFlightLoops(), 3);
    sim::RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C", "B", "A", "C", "B"}));

    XPLMUnregisterFlightLoopCallback(Record, &c);
    // A null refcon is matched like any other and does not stand for all loops of the callback.
    XPLMUnregisterFlightLoopCallback(Record, nullptr);  // no such refcon: nothing goes
    journal.clear();
    sim::RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sim::ActiveFlightLoops(), 2);
}

TEST_F(SimFlightLoops, OneRegisteredDuringAFrameIsFirstCalledAtALaterFrame) {
    Loop every_frame, soon, late;
    late.results = {-1.0f};
    every_frame.during = [&] {
        // Acts in the second frame alone: the count includes the call in progress.
        if (every_frame.counters.size() != 2) return;
        Register(soon, -1.0f);
        Register(late, 1e-6f);  // due at once, yet not called in this frame
    };
    Register(every_frame, -1.0f);
    sim::RunFrames(4);
    EXPECT_EQ(soon.counters, (std::vector<int>{3, 4}));
    EXPECT_EQ(late.counters, (std::vector<int>{3, 4}));
    // Stops here if there was no call, since the next line reads element 0.
    ASSERT_FALSE(soon.since_call.empty());
    EXPECT_NEAR(soon.since_call[0], 1.0f / 30.0f, 1e-5f);  // since its registration
}

TEST_F(SimFlightLoops, OneUnregisteredDuringAFrameIsNotCalledAgain) {
    Loop first, second, self;
    first.during = [&] {
        // Runs in frame 2 while `second` is still waiting for its turn in that same frame, so the
        // scheduler has to notice a removal in the middle of its pass.
        if (first.counters.size() == 2) XPLMUnregisterFlightLoopCallback(Record, &second);
    };
    // Unregisters itself and returns "every frame": the result of a gone loop is dropped.
    self.during = [&] { XPLMUnregisterFlightLoopCallback(Record, &self); };
    // The order of registration is the order of the calls; `first` has to come before `second` for
    // the removal to reach it in time.
    Register(first, -1.0f);
    Register(second, -1.0f);
    Register(self, -1.0f);
    sim::RunFrames(4);
    EXPECT_EQ(second.counters, (std::vector<int>{1}));  // its frame-2 turn came after first's
    EXPECT_EQ(self.counters, (std::vector<int>{1}));
    EXPECT_EQ(first.counters.size(), 4u);
    EXPECT_EQ(sim::ActiveFlightLoops(), 1);
}

TEST_F(SimFlightLoops, ACallbackThatThrowsEndsTheFrameAndStaysDue) {
    std::vector<std::string> journal;
    Loop thrower{"T", &journal}, after{"A", &journal};
    // A wait of three frames would show if the failed call had been rescheduled. A throw gives no
    // result, so the loop stays due and is called in the very next frame instead.
    thrower.results = {-3.0f};
    thrower.during = [&] {
        // Only the first call throws; the retry completes.
        if (thrower.counters.size() == 1) throw std::runtime_error("plugin failed");
    };
    Register(thrower, -1.0f);
    Register(after, -1.0f);
    // The exception passes through the scheduler to the caller of RunFrames, and the frames still
    // asked for are dropped.
    EXPECT_THROW(sim::RunFrames(3), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"T"}));  // the frame ended at the throw
    EXPECT_FLOAT_EQ(sim::SimTime(), 1.0f / 30.0f);        // and no further frame ran
    sim::RunFrames(1);
    // The new frame starts again from the first due loop: the thrower gets its retry, then `after`
    // its first call.
    EXPECT_EQ(journal, (std::vector<std::string>{"T", "T", "A"}));
}

TEST_F(SimFlightLoops, ResetWorldDropsThemAndStartsTimeOver) {
    Loop loop;
    Register(loop, -1.0f);
    sim::SetFrameRate(10.0f);
    sim::RunFrames(3);
    // Clears the loops, the clock and the frame rate together.
    sim::ResetWorld();
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);
    EXPECT_EQ(sim::SimTime(), 0.0f);
    sim::RunFrames(30);
    // The three calls date from before the reset; the 30 frames since then added none.
    EXPECT_EQ(loop.counters.size(), 3u);
    EXPECT_FLOAT_EQ(sim::SimTime(), 1.0f);  // back at 30 frames a second
}

// --- Simulated time ---------------------------------------------------------------------

using SimTime = FreshWorld;

TEST_F(SimTime, FramesAdvanceTheTimeAndTheTimeDatarefs) {
    struct Point {
        int frames;  // run so far, at 10 frames a second
        // The wave has a period of 2 s, sin(pi * t): 1 at 0.5 s, 0 at 1 s, -1 at 1.5 s.
        float time, sin_wave;
    };
    const Point points[] = {{5, 0.5f, 1.0f}, {10, 1.0f, 0.0f}, {15, 1.5f, -1.0f}, {20, 2.0f, 0.0f}};
    sim::SetFrameRate(10.0f);
    int run = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(p.frames);
        // The frames in the table are totals, so each row runs the difference, here 5.
        sim::RunFrames(p.frames - run);
        run = p.frames;
        EXPECT_FLOAT_EQ(sim::SimTime(), p.time);
        EXPECT_FLOAT_EQ(sim::GetFloat("sim/time/total_running_time_sec"), p.time);
        // An absolute tolerance, because a computed sine is seldom exactly 0 and a relative
        // comparison against 0 would reject a tiny remainder.
        EXPECT_NEAR(sim::GetFloat("sim/graphics/animation/sin_wave_2"), p.sin_wave, 1e-6f);
    }
}

TEST_F(SimTime, AFlightLoopReadsTheTimeOfItsOwnFrame) {
    std::vector<float> seen;
    Loop loop;
    XPLMDataRef time = XPLMFindDataRef("sim/time/total_running_time_sec");
    // Reads through the plugin interface from inside the callback, so it sees what a plugin would
    // see.
    loop.during = [&] { seen.push_back(XPLMGetDataf(time)); };
    Register(loop, -1.0f);
    sim::SetFrameRate(4.0f);
    sim::RunFrames(3);
    // The first value is 0.25 and not 0: time moves on before the loops are called. Quarters are
    // exact in binary, which is why the vectors can be compared with ==.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST_F(SimTime, ARemovedTimeDatarefStaysRemoved) {
    sim::RemoveDataref("sim/time/total_running_time_sec");
    sim::RunFrames(3);
    EXPECT_EQ(XPLMFindDataRef("sim/time/total_running_time_sec"), nullptr);
    // Frames go on updating the other time dataref: 3 frames are 0.1 s, where the wave is about
    // 0.31.
    EXPECT_NE(sim::GetFloat("sim/graphics/animation/sin_wave_2"), 0.0f);
}

TEST_F(SimTime, RunForRunsWholeFramesUntilTheTimeHasPassed) {
    struct Case {
        float rate, seconds;
        int frames;
    };
    // A part of a frame counts as a whole one: 0.01 s at 30 fps runs 1 frame. An exact multiple
    // must not gain one through rounding: 0.1 s gives 3 and not 4. Zero and negative times run
    // nothing.
    const Case cases[] = {
        {30.0f, 1.0f, 30}, {30.0f, 0.1f, 3}, {30.0f, 0.01f, 1},
        {20.0f, 2.5f, 50}, {30.0f, 0.0f, 0}, {30.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, " << c.seconds << " s");
        sim::ResetWorld();
        Loop counter;
        // Called at every frame, so its calls count the frames that RunFor ran.
        Register(counter, -1.0f);
        sim::SetFrameRate(c.rate);
        sim::RunFor(c.seconds);
        EXPECT_EQ(static_cast<int>(counter.counters.size()), c.frames);
        EXPECT_FLOAT_EQ(sim::SimTime(), static_cast<float>(c.frames) / c.rate);
    }
}

TEST_F(SimTime, AFrameRateCountsFromNowOnAndMustBePositive) {
    sim::RunFrames(30);
    sim::SetFrameRate(10.0f);
    sim::RunFrames(5);
    // 30 frames at 1/30 s and 5 at 1/10 s: the new rate leaves the time already passed as it was.
    EXPECT_FLOAT_EQ(sim::SimTime(), 1.5f);
    // NaN fails every ordered comparison, so it needs a test apart from zero and the negative
    // rates; infinity is positive but would make frames of no length.
    for (float bad : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(sim::SetFrameRate(bad), std::invalid_argument);
    }
    sim::RunFrames(1);
    // One more frame adds 0.1 s, so the rejected rates left the rate of 10 in force.
    EXPECT_FLOAT_EQ(sim::SimTime(), 1.6f);
}

// --- Held commands ----------------------------------------------------------------------

// A command handler that writes "<name> <phase>" to a shared journal and returns 0 (stops
// the phase) in `stop_phase`.
struct Handler {
    const char* name;
    std::vector<std::string>* journal;
    // The default of -1 equals none of the phases, so such a handler lets everything through.
    int stop_phase = -1;
};

int RecordPhase(XPLMCommandRef, XPLMCommandPhase phase, void* refcon) {
    auto* h = static_cast<Handler*>(refcon);
    // Indexed by the phase itself, so the order must be that of the values 0, 1 and 2 of the XPLM
    // phases.
    const char* names[] = {"begin", "continue", "end"};
    h->journal->push_back(std::string(h->name) + " " + names[phase]);
    // In XPLM 0 ends the handling of this phase, while 1 passes it on to the next handler.
    return phase == h->stop_phase ? 0 : 1;
}

class SimHeldCommands : public FreshWorld {
  protected:
    void SetUp() override {
        FreshWorld::SetUp();
        // Comes after the base set-up so that the command belongs to the world the test runs in;
        // ResetWorld would make it necessary to create it again.
        command = XPLMCreateCommand("test/push", "Push");
    }
    XPLMCommandRef command = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SimHeldCommands, APressBeginsContinuesEveryFrameBeforeTheFlightLoopsAndEndsAtRelease) {
    Handler h{"H", &journal};
    XPLMRegisterCommandHandler(command, RecordPhase, 1, &h);
    // Writes to the same journal as the handler, which makes the order of commands and flight
    // loops within a frame visible.
    Loop loop{"loop", &journal};
    Register(loop, -1.0f);

    sim::PressCommand("test/push");
    // The begin phase is delivered inside PressCommand, before any frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"H begin"}));
    sim::RunFrames(2);
    sim::ReleaseCommand("test/push");
    sim::RunFrames(1);
    // Each frame puts the continue phase ahead of the loop. The last frame has no continue: the
    // release has already sent the end.
    EXPECT_EQ(journal, (std::vector<std::string>{"H begin", "H continue", "loop", "H continue",
                                                 "loop", "H end", "loop"}));
    // Counts presses and not the phases handled.
    EXPECT_EQ(sim::CommandCount("test/push"), 1);
}

TEST_F(SimHeldCommands, EveryPhaseFollowsTheHandlerRules) {
    // Before handlers run first; one returning 0 in the continue phase hides only that phase.
    Handler after{"after", &journal}, before{"before", &journal, xplm_CommandContinue};
    // Registered first but with 0 as the before flag, so it runs after the other one: the flag
    // outranks the order of registration.
    XPLMRegisterCommandHandler(command, RecordPhase, 0, &after);
    XPLMRegisterCommandHandler(command, RecordPhase, 1, &before);
    sim::PressCommand("test/push");
    sim::RunFrames(1);
    sim::ReleaseCommand("test/push");
    // Ends with the release and without a further frame, so ReleaseCommand delivers the end phase
    // itself. "after" misses just the continue phase; the end reaches it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"before begin", "after begin", "before continue",
                                                 "before end", "after end"}));
}

TEST_F(SimHeldCommands, RepeatedPressesStrayReleasesAndUnknownNamesDoNothing) {
    Handler h{"H", &journal};
    XPLMRegisterCommandHandler(command, RecordPhase, 1, &h);
    sim::ReleaseCommand("test/push");  // not held
    sim::PressCommand("test/push");
    sim::PressCommand("test/push");  // held already
    sim::ReleaseCommand("test/push");
    sim::ReleaseCommand("test/push");
    sim::PressCommand("test/none");
    sim::ReleaseCommand("test/none");
    // A press that was still held would add a continue phase in this frame.
    sim::RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"H begin", "H end"}));
    EXPECT_EQ(sim::CommandCount("test/push"), 1);
    EXPECT_EQ(sim::CommandCount("test/none"), 0);
}

TEST_F(SimHeldCommands, ResetWorldLetsGoOfHeldCommands) {
    sim::PressCommand("test/push");
    sim::ResetWorld();
    // The reset drops the commands as well as the press, so the handler needs a new reference.
    command = XPLMCreateCommand("test/push", "Push");
    Handler h{"H", &journal};
    XPLMRegisterCommandHandler(command, RecordPhase, 1, &h);
    sim::RunFrames(2);
    sim::ReleaseCommand("test/push");
    // A press that survived the reset would show as "continue" in the two frames and as "end" at
    // the release.
    EXPECT_TRUE(journal.empty());
}

// --- Menus ------------------------------------------------------------------------------

// The menu reference of a handler points at one of these; it records the items chosen.
struct Chosen {
    std::vector<void*> items;
};

// Menu handler for the tests: the first argument is the menu's reference given to XPLMCreateMenu,
// the second the chosen item's own.
void RecordChoice(void* menu_ref, void* item_ref) {
    static_cast<Chosen*>(menu_ref)->items.push_back(item_ref);
}

using SimMenus = FreshWorld;

TEST_F(SimMenus, ThePluginsMenuIsThereAndEmptyAfterReset) {
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    ASSERT_NE(plugins, nullptr);
    EXPECT_EQ(XPLMFindPluginsMenu(), plugins);
    EXPECT_TRUE(sim::MenuItems("Plugins").empty());
    // Left behind on purpose, to show that the reset empties the menu.
    XPLMAppendMenuItem(plugins, "Stale", nullptr, 0);
    sim::ResetWorld();
    EXPECT_TRUE(sim::MenuItems("Plugins").empty());
    // The menu is looked up again after the reset, and the index 0 shows that numbering starts
    // over.
    EXPECT_EQ(XPLMAppendMenuItem(XPLMFindPluginsMenu(), "Fresh", nullptr, 0), 0);
    EXPECT_EQ(sim::MenuItems("Plugins"), std::vector<std::string>{"Fresh"});
}

TEST_F(SimMenus, ASubmenuOfThePluginsMenuTakesItemsAndCallsItsHandlerWithBothRefs) {
    Chosen chosen;
    // Used for their addresses alone, as two distinct item references; the values are not read.
    int activate = 0, toggle = 0;
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    EXPECT_EQ(XPLMAppendMenuItem(plugins, "Other", nullptr, 0), 0);
    int item = XPLMAppendMenuItem(plugins, "Ulvaron", nullptr, 0);
    // "Other" has taken index 0. With an index above 0, a host that ignored the parent item could
    // not pass by chance.
    EXPECT_EQ(item, 1);
    XPLMMenuID menu = XPLMCreateMenu("Ulvaron", plugins, item, RecordChoice, &chosen);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(XPLMAppendMenuItem(menu, "Activate", &activate, 0), 0);  // indices per menu
    EXPECT_EQ(XPLMAppendMenuItem(menu, "Toggle UI", &toggle, 0), 1);
    EXPECT_EQ(sim::MenuItems("Plugins"), (std::vector<std::string>{"Other", "Ulvaron"}));
    EXPECT_EQ(sim::MenuItems("Ulvaron"), (std::vector<std::string>{"Activate", "Toggle UI"}));

    EXPECT_TRUE(sim::ChooseMenuItem("Ulvaron", "Toggle UI"));
    EXPECT_TRUE(sim::ChooseMenuItem("Ulvaron", "Activate"));
    // In the order of choosing, which is the reverse of the order in the menu, so each item must
    // have brought its own reference.
    EXPECT_EQ(chosen.items, (std::vector<void*>{&toggle, &activate}));
}

TEST_F(SimMenus, ChoosingWhatIsNotThereIsFalseAndAMenuWithoutHandlerDoesNothing) {
    Chosen chosen;
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    int item = XPLMAppendMenuItem(plugins, "Ulvaron", nullptr, 0);
    XPLMMenuID menu = XPLMCreateMenu("Ulvaron", plugins, item, RecordChoice, &chosen);
    XPLMAppendMenuItem(menu, "Activate", nullptr, 0);
    EXPECT_FALSE(sim::ChooseMenuItem("Ulvaron", "Deactivate"));
    EXPECT_FALSE(sim::ChooseMenuItem("Nothing", "Activate"));
    EXPECT_TRUE(sim::MenuItems("Nothing").empty());
    // Choosing reports whether the item exists, even when nothing is called. The item sits in the
    // Plugins menu, so the handler of the submenu attached to it stays silent.
    EXPECT_TRUE(sim::ChooseMenuItem("Plugins", "Ulvaron"));  // the simulator's: no handler
    EXPECT_TRUE(chosen.items.empty());
}

TEST_F(SimMenus, AMenuNeedsAnExistingParentItemAndAnItemAnExistingMenu) {
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    int item = XPLMAppendMenuItem(plugins, "Ulvaron", nullptr, 0);
    // A menu ID is a plain pointer, so the address of a local serves as one that the host did not
    // hand out.
    int unknown = 0;
    // One past the last item, the nearest index that does not exist.
    EXPECT_EQ(XPLMCreateMenu("A", plugins, item + 1, RecordChoice, nullptr), nullptr);
    EXPECT_EQ(XPLMCreateMenu("B", plugins, -1, RecordChoice, nullptr), nullptr);
    EXPECT_EQ(XPLMCreateMenu("C", &unknown, 0, RecordChoice, nullptr), nullptr);
    EXPECT_EQ(XPLMCreateMenu(nullptr, plugins, item, RecordChoice, nullptr), nullptr);
    EXPECT_NE(XPLMCreateMenu("Bar", nullptr, 0, RecordChoice, nullptr), nullptr);  // menu bar
    EXPECT_EQ(XPLMAppendMenuItem(&unknown, "X", nullptr, 0), -1);
    EXPECT_EQ(XPLMAppendMenuItem(plugins, nullptr, nullptr, 0), -1);
    // The refused calls left no trace: the null name was not appended as an empty item.
    EXPECT_EQ(sim::MenuItems("Plugins"), std::vector<std::string>{"Ulvaron"});
}

// --- Navigation -------------------------------------------------------------------------

class SimNavigation : public FreshWorld {
  protected:
    // The id of the airport that XPLMFindNavAid finds from lat/lon, or "" when none.
    static std::string Nearest(float lat, float lon) {
        // The null name, ID and frequency filters leave the position and the type to decide.
        XPLMNavRef ref = XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport);
        if (ref == XPLM_NAV_NOT_FOUND) return "";
        // Zeroed, so the result is an empty string if nothing gets written.
        char id[32] = {};
        XPLMGetNavAidInfo(ref, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, id, nullptr,
                          nullptr);
        return id;
    }
};

TEST_F(SimNavigation, FindsTheNearestAirportHoweverFar) {
    sim::AddNavAirport("EDDF", 50.033, 8.570);
    sim::AddNavAirport("KJFK", 40.640, -73.779);
    sim::AddNavAirport("NZAA", -37.008, 174.792);
    sim::AddNavAirport("ENGM", 60.194, 11.100);
    sim::AddNavAirport("XSEA", 55.594, 5.5);  // made up: 4.6 degrees south of the last case
    struct Case {
        const char* what;
        float lat, lon;
        const char* nearest;
    };
    // Cases where comparing plain degrees goes wrong. From longitude -179 to NZAA at 174.792 the
    // numbers differ by 353.8, yet the way across the antimeridian is 6.2 degrees. In the last
    // case the cosine of 60.194 degrees, about 0.5, turns 5.6 degrees of longitude into about 2.8,
    // less than the 4.6 degrees to XSEA.
    const Case cases[] = {
        {"on the airport", 50.033f, 8.570f, "EDDF"},
        {"mid-Atlantic, nearer New York", 42.0f, -50.0f, "KJFK"},
        {"across the antimeridian", -37.0f, -179.0f, "NZAA"},
        {"the south pole", -90.0f, 0.0f, "NZAA"},
        // 5.6 degrees of longitude at 60 north are shorter than 4.6 degrees of latitude.
        {"a degree of longitude shrinks to the north", 60.194f, 5.5f, "ENGM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Nearest(c.lat, c.lon), c.nearest);
    }
}

TEST_F(SimNavigation, NotFoundWithoutAirportsPositionOrTheAirportType) {
    float lat = 50.0f, lon = 8.0f;
    EXPECT_EQ(XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport),
              XPLM_NAV_NOT_FOUND);
    sim::AddNavAirport("EDDF", 50.033, 8.570);
    EXPECT_EQ(XPLMFindNavAid(nullptr, nullptr, nullptr, &lon, nullptr, xplm_Nav_Airport),
              XPLM_NAV_NOT_FOUND);
    EXPECT_EQ(XPLMFindNavAid(nullptr, nullptr, &lat, nullptr, nullptr, xplm_Nav_Airport),
              XPLM_NAV_NOT_FOUND);
    // Navaid types are bits. 2 lacks the airport bit and finds nothing, while the combination
    // below includes it and does.
    EXPECT_EQ(XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, 2), XPLM_NAV_NOT_FOUND);
    EXPECT_NE(XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport | 2),
              XPLM_NAV_NOT_FOUND);
    sim::ResetWorld();
    EXPECT_EQ(XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport),
              XPLM_NAV_NOT_FOUND);
}

// Every output of XPLMGetNavAidInfo, set to marks first, with a guard zone behind the strings.
struct NavInfo {
    // -7 and 'x' are marks the tests don't expect from the host, so an output that still holds its
    // mark was not written.
    XPLMNavType type = -7;
    float lat = -7, lon = -7, height = -7, heading = -7;
    int frequency = -7;
    // The 8 extra bytes behind each string buffer are the guard zone.
    char id[32 + 8], name[256 + 8], reg = 'x';
    NavInfo() {
        std::memset(id, 'x', sizeof id);
        std::memset(name, 'x', sizeof name);
    }
    void Get(XPLMNavRef ref) {
        XPLMGetNavAidInfo(ref, &type, &lat, &lon, &height, &frequency, &heading, id, name, &reg);
    }
    // Looks only at the bytes past 32 and 256: a string cut too late would overwrite the marks
    // there.
    bool GuardsIntact() const {
        for (std::size_t i = 32; i < sizeof id; ++i)
            if (id[i] != 'x') return false;
        for (std::size_t i = 256; i < sizeof name; ++i)
            if (name[i] != 'x') return false;
        return true;
    }
};

TEST_F(SimNavigation, InfoFillsEveryOutputAndCutsTheStringsToTheirBuffers) {
    const std::string long_id(300, 'L');
    sim::AddNavAirport("EDDF", 50.033, 8.570);
    sim::AddNavAirport(long_id, -33.946, 151.177);

    NavInfo info;
    // References count the airports in the order they were added, from 0.
    info.Get(0);
    EXPECT_EQ(info.type, xplm_Nav_Airport);
    EXPECT_FLOAT_EQ(info.lat, 50.033f);
    EXPECT_FLOAT_EQ(info.lon, 8.570f);
    EXPECT_EQ(info.height, 0.0f);
    EXPECT_EQ(info.frequency, 0);
    EXPECT_EQ(info.heading, 0.0f);
    EXPECT_STREQ(info.id, "EDDF");
    // AddNavAirport takes no name, so the ID serves as both.
    EXPECT_STREQ(info.name, "EDDF");
    EXPECT_EQ(info.reg, 0);

    NavInfo cut;
    cut.Get(1);
    // 31 characters and the closing zero fill the 32 bytes; the name likewise keeps 255 of its
    // 256.
    EXPECT_EQ(std::string(cut.id), long_id.substr(0, 31));
    EXPECT_EQ(std::string(cut.name), long_id.substr(0, 255));
    EXPECT_TRUE(cut.GuardsIntact());

    XPLMGetNavAidInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);  // every output is optional
}

TEST_F(SimNavigation, InfoOfAnUnknownRefFillsNothing) {
    sim::AddNavAirport("EDDF", 50.033, 8.570);
    // With one airport added, 1 is the first reference past the end.
    for (XPLMNavRef ref : {XPLM_NAV_NOT_FOUND, 1, 1000}) {
        SCOPED_TRACE(ref);
        NavInfo info;
        info.Get(ref);
        EXPECT_EQ(info.type, -7);
        EXPECT_EQ(info.lat, -7.0f);
        EXPECT_EQ(info.frequency, -7);
        EXPECT_EQ(info.id[0], 'x');
        EXPECT_EQ(info.name[0], 'x');
        EXPECT_EQ(info.reg, 'x');
    }
}

// --- Features ---------------------------------------------------------------------------

using SimFeatures = FreshWorld;

TEST_F(SimFeatures, RecordTheLastSettingUntilReset) {
    EXPECT_FALSE(sim::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
    XPLMEnableFeature("XPLM_USE_NATIVE_PATHS", 1);
    XPLMEnableFeature("XPLM_USE_NATIVE_WIDGET_WINDOWS", 1);
    XPLMEnableFeature("XPLM_USE_NATIVE_WIDGET_WINDOWS", 0);
    // A null name is accepted and changes nothing.
    XPLMEnableFeature(nullptr, 1);
    EXPECT_TRUE(sim::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
    EXPECT_FALSE(sim::FeatureEnabled("XPLM_USE_NATIVE_WIDGET_WINDOWS"));
    sim::ResetWorld();
    EXPECT_FALSE(sim::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
}

// --- Injected faults --------------------------------------------------------------------

using SimFaults = FreshWorld;

// Tells whether the host itself has logged something, by the "[sim]" its own lines begin with.
bool AnyHostReport(const std::vector<std::string>& lines) {
    return !LinesStartingWith(lines, "[sim]").empty();
}

// Each case runs its call twice: armed, when it must throw and have no effect, then disarmed, when
// it must work. The cases share one world, so an effect must not be there before its own case: a
// line logged by an earlier case, for instance, would fail the XPLMDebugString one.
TEST_F(SimFaults, AnArmedFunctionThrowsOnceOutToItsCallerAndDoesNothing) {
    XPLMProbeRef probe = XPLMCreateProbe(xplm_ProbeY);
    struct Case {
        const char* function;
        std::function<void()> call;
        std::function<bool()> done;  // whether the call had its effect; null: none to see
    };
    const Case cases[] = {
        {"XPLMFindDataRef", [] { XPLMFindDataRef("sim/time/total_running_time_sec"); }, nullptr},
        {"XPLMGetDataf", [] { XPLMGetDataf(XPLMFindDataRef("sim/time/total_running_time_sec")); },
         nullptr},
        {"XPLMDebugString", [] { XPLMDebugString("line\n"); },
         [] { return !sim::LogLines().empty(); }},
        {"XPLMGetSystemPath",
         [] {
             char path[512];
             XPLMGetSystemPath(path);
         },
         nullptr},
        {"XPLMProbeTerrainXYZ",
         [&] {
             XPLMProbeInfo_t info{};
             // XPLM reads the size to learn which version of the structure the caller has, so it
             // is set before the probe.
             info.structSize = sizeof info;
             XPLMProbeTerrainXYZ(probe, 0, 0, 0, &info);
         },
         nullptr},
        {"XPLMCommandOnce", [] { XPLMCommandOnce(XPLMFindCommand("sim/ground_ops/jetway")); },
         [] { return sim::CommandCount("sim/ground_ops/jetway") > 0; }},
        {"XPLMRegisterFlightLoopCallback",
         [] { XPLMRegisterFlightLoopCallback(Record, -1.0f, nullptr); },
         [] { return sim::ActiveFlightLoops() > 0; }},
        {"XPLMAppendMenuItem",
         [] { XPLMAppendMenuItem(XPLMFindPluginsMenu(), "Item", nullptr, 0); },
         [] { return !sim::MenuItems("Plugins").empty(); }},
        {"XPLMEnableFeature", [] { XPLMEnableFeature("XPLM_USE_NATIVE_PATHS", 1); },
         [] { return sim::FeatureEnabled("XPLM_USE_NATIVE_PATHS"); }},
        {"XPLMFindNavAid",
         [] {
             float lat = 0, lon = 0;
             XPLMFindNavAid(nullptr, nullptr, &lat, &lon, nullptr, xplm_Nav_Airport);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        sim::ThrowOnNextCall(c.function);
        // Written out instead of EXPECT_THROW because the message has to name the function that
        // failed.
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("injected fault in ") + c.function);
        }
        if (c.done) {
            // Checked between the two calls: the fault must strike before the function changes
            // anything.
            EXPECT_FALSE(c.done());
        }
        EXPECT_FALSE(AnyHostReport(sim::LogLines()));  // it left the host, unreported
        // The throw used up the arming, so the same call now goes through.
        EXPECT_NO_THROW(c.call());
        if (c.done) {
            EXPECT_TRUE(c.done());
        }
        // Takes away the loop of the flight-loop case, whose null refcon Record would dereference
        // at the next frame. In the other cases there is nothing to remove.
        XPLMUnregisterFlightLoopCallback(Record, nullptr);
    }
}

TEST_F(SimFaults, OnlyTheNamedFunctionFailsOnceForEachArming) {
    XPLMDataRef time = XPLMFindDataRef("sim/time/total_running_time_sec");
    // Armings add up: two of them make the next two calls throw, and the third works.
    sim::ThrowOnNextCall("XPLMGetDataf");
    sim::ThrowOnNextCall("XPLMGetDataf");
    // Reading the same dataref through another function does not use up an arming.
    EXPECT_NO_THROW(XPLMGetDatai(time));
    EXPECT_NO_THROW(sim::GetFloat("sim/time/total_running_time_sec"));  // the host's own read
    EXPECT_THROW(XPLMGetDataf(time), std::runtime_error);
    EXPECT_THROW(XPLMGetDataf(time), std::runtime_error);
    EXPECT_NO_THROW(XPLMGetDataf(time));
}

TEST_F(SimFaults, TheFaultReachesThePluginInItsCallbackAndResetDisarms) {
    std::vector<std::string> caught;
    Loop loop;
    loop.during = [&] {
        // Caught inside the callback, as a plugin would do it: the fault appears at the plugin's
        // own call, and RunFrames carries on.
        try {
            XPLMGetDataf(XPLMFindDataRef("sim/time/total_running_time_sec"));
            caught.push_back("ok");
        } catch (const std::runtime_error& e) {
            caught.push_back(e.what());
        }
    };
    Register(loop, -1.0f);
    sim::ThrowOnNextCall("XPLMGetDataf");
    sim::RunFrames(2);
    EXPECT_EQ(caught, (std::vector<std::string>{"injected fault in XPLMGetDataf", "ok"}));

    sim::ThrowOnNextCall("XPLMDebugString");
    // The arming is still unused when the world is reset, so the call below would throw if it had
    // survived.
    sim::ResetWorld();
    EXPECT_NO_THROW(XPLMDebugString("after reset\n"));
}

// --- Plugin binaries --------------------------------------------------------------------

using SimPluginBinary = FreshWorld;

TEST_F(SimPluginBinary, DrivesARealBinaryThroughItsEntryPointsOverTheSameWorld) {
    sim::PluginBinary plugin(SIM_TEST_PLUGIN);
    // Asserted because nothing after it makes sense without a loaded binary; the loader's reason
    // goes into the failure message.
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    EXPECT_EQ(plugin.error(), "");

    // The calls follow a plugin's life in the simulator: start, enable, messages, disable, stop.
    // The name, signature and description are read after Start, since XPluginStart is what fills
    // them in.
    EXPECT_EQ(plugin.Start(), 1);
    EXPECT_EQ(plugin.name(), "Sim Test Plugin");
    EXPECT_EQ(plugin.signature(), "ulvaron.test.sim_plugin");
    EXPECT_EQ(plugin.description(), "Exercises the substitute host");
    EXPECT_EQ(sim::ActiveFlightLoops(), 1);  // registered in the world this test sees
    EXPECT_EQ(plugin.Enable(), 1);
    sim::RunFrames(2);
    plugin.ReceiveMessage(XPLM_MSG_PLANE_LOADED, 0);
    // The optional last argument is the sender. It shows in the log as "from 7", while the call
    // before it leaves it out and gets "from 0".
    plugin.ReceiveMessage(XPLM_MSG_PLANE_LOADED, 3, 7);
    plugin.Disable();
    plugin.Stop();
    EXPECT_EQ(sim::ActiveFlightLoops(), 0);
    // An extra frame after the stop: a loop left registered would add a third "flight loop" line
    // to the log.
    sim::RunFrames(1);
    // The plugin logs from its own binary into the same host, so this one list gives the order of
    // all its calls.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "test_plugin: start",
                             "test_plugin: enable",
                             "test_plugin: flight loop 1",
                             "test_plugin: flight loop 2",
                             "test_plugin: message 102 from 0 param 0",
                             "test_plugin: message 102 from 7 param 3",
                             "test_plugin: disable",
                             "test_plugin: stop",
                         }));
}

TEST_F(SimPluginBinary, APluginLearnsItsIdAndItsFile) {
    EXPECT_EQ(XPLMGetMyID(), XPLM_NO_PLUGIN_ID);
    sim::PluginBinary first(SIM_TEST_PLUGIN);
    ASSERT_TRUE(first.loaded()) << first.error();
    // Loading alone assigns the ID; the plugin has not been started yet.
    XPLMPluginID first_id = XPLMGetMyID();
    EXPECT_GT(first_id, 0);
    {
        // The host runs one plugin at a time: the one loaded last is the caller.
        sim::PluginBinary second(SIM_TEST_PLUGIN);
        ASSERT_TRUE(second.loaded());
        // The same file loaded twice counts as two plugins, and the second gets a higher ID.
        EXPECT_GT(XPLMGetMyID(), first_id);
    }
    // Leaving the block unloads the second plugin, and the first becomes the caller again.
    EXPECT_EQ(XPLMGetMyID(), first_id);

    // Has to come before XPLMGetPluginInfo, as the plugin hands over its name, signature and
    // description when it starts.
    ASSERT_EQ(first.Start(), 1);
    char name[256], path[256], signature[256], description[256];
    XPLMGetPluginInfo(first_id, name, path, signature, description);
    EXPECT_STREQ(name, "Sim Test Plugin");
    EXPECT_STREQ(path, SIM_TEST_PLUGIN);
    EXPECT_STREQ(signature, "ulvaron.test.sim_plugin");
    EXPECT_STREQ(description, "Exercises the substitute host");
    XPLMGetPluginInfo(first_id, nullptr, path, nullptr, nullptr);  // the others skipped
    EXPECT_STREQ(path, SIM_TEST_PLUGIN);
    // The buffers still hold the strings from above, so the empty ones show that an unknown ID
    // clears them.
    XPLMGetPluginInfo(first_id + 100, name, path, signature, description);
    EXPECT_STREQ(path, "");
    EXPECT_STREQ(name, "");
    first.Stop();
}

// The file of the loaded library that holds `symbol`.
std::string LibraryOf(void* symbol) {
    Dl_info info{};
    // dladdr returns 0 when no loaded library holds the address; the file name is checked as well
    // before it becomes a string.
    return dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST_F(SimPluginBinary, ABinaryThatCannotBeLoadedSaysWhyAndItsEntryPointsDoNothing) {
    TempDir dir;
    // The library the host's own functions live in is a valid binary that loads but has no
    // XPluginStart, which makes it the third case.
    const std::string host = LibraryOf(reinterpret_cast<void*>(&XPLMDebugString));
    ASSERT_NE(host, "");
    struct Case {
        const char* what;
        std::string path;
        // A part of the message is enough, since the rest of the wording comes from the system's
        // loader.
        std::string error_has;
    };
    const Case cases[] = {
        {"a missing file", dir.path() + "missing.xpl", "No such file"},
        {"not a binary", dir.Write("text.xpl", "just text, long enough to be no ELF header\n"),
         dir.path() + "text.xpl"},
        {"a library without entry points", host, "XPluginStart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::PluginBinary plugin(c.path);
        EXPECT_FALSE(plugin.loaded());
        EXPECT_NE(plugin.error().find(c.error_has), std::string::npos) << plugin.error();
        // 0 means failure for both Start and Enable. The calls without a result below must simply
        // return, although there is no entry point to call.
        EXPECT_EQ(plugin.Start(), 0);
        EXPECT_EQ(plugin.Enable(), 0);
        plugin.ReceiveMessage(XPLM_MSG_PLANE_LOADED, 0);
        plugin.Disable();
        plugin.Stop();
        EXPECT_EQ(plugin.name(), "");
    }
}

}  // namespace
