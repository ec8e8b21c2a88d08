// Simulated time and the flight-loop scheduler: frames advance the time, held commands get
// their continue phase, and the flight loops that are due are called.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "world.h"

namespace {

using sim::internal::Clock;
using sim::internal::FlightLoop;
using sim::internal::LogAndContinue;
using sim::internal::TheWorld;

// A time within a thousandth of a frame of a frame's time counts as that frame's: a float
// interval like 0.1 s is a little off its decimal value, and three frames at 30 a second
// should still reach it.
double Tolerance(const Clock& clock) { return 1e-3 / clock.frame_rate; }

// Whole frames of a negative interval: -1 is every frame, a fraction still waits one frame.
std::int64_t FramesOf(float interval) {
    double frames = std::round(-static_cast<double>(interval));
    return static_cast<std::int64_t>(std::clamp(frames, 1.0, 1e15));
}

// Sets when `loop` is called next, counted from the current frame: positive seconds,
// negative frames, 0 (or no number) never.
void Schedule(FlightLoop& loop, float interval) {
    const Clock& clock = TheWorld().clock;
    if (interval > 0.0f) {
        loop.due = FlightLoop::Due::AtTime;
        loop.due_time = clock.time + interval;
    } else if (interval < 0.0f) {
        loop.due = FlightLoop::Due::AtFrame;
        loop.due_frame = clock.frame + FramesOf(interval);
    } else {
        loop.due = FlightLoop::Due::Never;
    }
}

bool IsDue(const FlightLoop& loop, const Clock& clock) {
    switch (loop.due) {
        case FlightLoop::Due::AtTime: return loop.due_time <= clock.time + Tolerance(clock);
        case FlightLoop::Due::AtFrame: return loop.due_frame <= clock.frame;
        case FlightLoop::Due::Never: break;
    }
    return false;
}

FlightLoop* FindLoop(std::uint64_t id) {
    auto& loops = TheWorld().flight_loops;
    auto it = std::find_if(loops.begin(), loops.end(), [&](const auto& l) { return l.id == id; });
    return it == loops.end() ? nullptr : &*it;
}

void SetFloatDataref(const char* name, float value) {
    if (auto* dataref = TheWorld().datarefs.Find(name))
        if (float* stored = std::get_if<float>(&dataref->value)) *stored = value;
}

// One frame: time, the simulator's time datarefs, held commands, then the due flight loops.
void RunFrame() {
    Clock& clock = TheWorld().clock;
    const double previous_pass = clock.time;
    ++clock.frame;
    clock.time =
        clock.base_time + static_cast<double>(clock.frame - clock.base_frame) / clock.frame_rate;
    const double now = clock.time;
    const std::int64_t counter = clock.frame;
    SetFloatDataref("sim/time/total_running_time_sec", static_cast<float>(now));
    SetFloatDataref("sim/graphics/animation/sin_wave_2",
                    static_cast<float>(std::sin(std::numbers::pi * now)));

    sim::internal::ContinueHeldCommands();

    // Only those registered before this pass; each is looked up again before its call, since
    // an earlier callback may have unregistered it, and after, since it may have unregistered
    // itself.
    std::vector<std::uint64_t> ids;
    for (const FlightLoop& loop : TheWorld().flight_loops) ids.push_back(loop.id);
    for (std::uint64_t id : ids) {
        FlightLoop* loop = FindLoop(id);
        if (!loop || !IsDue(*loop, TheWorld().clock)) continue;
        const float since_call = static_cast<float>(now - loop->last_call);
        loop->last_call = now;
        XPLMFlightLoop_f callback = loop->callback;
        void* refcon = loop->refcon;
        float next = callback(since_call, static_cast<float>(now - previous_pass),
                              static_cast<int>(counter), refcon);
        if (FlightLoop* after = FindLoop(id)) Schedule(*after, std::isnan(next) ? 0.0f : next);
    }
}

}  // namespace

namespace sim {

void SetFrameRate(float frames_per_second) {
    if (!(frames_per_second > 0.0f) || !std::isfinite(frames_per_second))
        throw std::invalid_argument("SetFrameRate: frames per second must be positive");
    Clock& clock = internal::TheWorld().clock;
    clock.base_time = clock.time;
    clock.base_frame = clock.frame;
    clock.frame_rate = frames_per_second;
}

void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame();
}

void RunFor(float seconds) {
    const Clock& clock = internal::TheWorld().clock;
    const double end = clock.time + seconds;
    while (clock.time < end - Tolerance(clock)) RunFrame();
}

float SimTime() { return static_cast<float>(internal::TheWorld().clock.time); }

int ActiveFlightLoops() {
    const auto& loops = internal::TheWorld().flight_loops;
    return static_cast<int>(std::count_if(loops.begin(), loops.end(), [](const auto& loop) {
        return loop.due != FlightLoop::Due::Never;
    }));
}

}  // namespace sim

void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval,
                                    void* inRefcon) {
    LogAndContinue("XPLMRegisterFlightLoopCallback", [&] {
        if (!inFlightLoop) return;
        auto& world = TheWorld();
        // The same callback and refcon registered again start over, last in the order.
        std::erase_if(world.flight_loops, [&](const FlightLoop& loop) {
            return loop.callback == inFlightLoop && loop.refcon == inRefcon;
        });
        FlightLoop loop{sim::internal::NextHandleNumber(), inFlightLoop, inRefcon};
        loop.last_call = world.clock.time;
        Schedule(loop, std::isnan(inInterval) ? 0.0f : inInterval);
        world.flight_loops.push_back(loop);
    });
}

void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void* inRefcon) {
    LogAndContinue("XPLMUnregisterFlightLoopCallback", [&] {
        std::erase_if(TheWorld().flight_loops, [&](const FlightLoop& loop) {
            return loop.callback == inFlightLoop && loop.refcon == inRefcon;
        });
    });
}
