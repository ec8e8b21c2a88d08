// The substitute host's in-memory world, shared by its source files: the records behind the
// handles it gives out (datarefs, commands, probes, objects, instances, menus, widgets), the
// scenery the probes answer from, simulated time with the flight loops, the navigation data,
// the screen with the mouse and the recorded drawing, the features and the armed faults. One
// World holds all of it, so ResetWorld replaces it as a whole and no state of an earlier test
// survives. Internal to host/sim; tests use sim_host.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <variant>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPLMDisplay.h"
#include "XPLMMenus.h"
#include "XPLMProcessing.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"
#include "XPWidgetDefs.h"
#include "sim_host.h"

namespace sim::internal {

// Records found by name whose handle is the record's address. The address stays the same
// while the record lives; a handle is only followed after it is found among the live records,
// so a stale or made-up handle reads as unknown instead of touching freed memory.
template <class T>
class Named {
  public:
    T* Find(std::string_view name) const {
        auto it = by_name_.find(name);
        return it == by_name_.end() ? nullptr : it->second.get();
    }
    T* Resolve(const void* handle) const {
        auto it = live_.find(static_cast<const T*>(handle));
        return it == live_.end() ? nullptr : const_cast<T*>(*it);
    }
    // The record called `name`, created (value-initialised) when there is none.
    T& Obtain(std::string_view name) {
        if (T* found = Find(name)) return *found;
        auto record = std::make_unique<T>();
        T& ref = *record;
        live_.insert(&ref);
        by_name_.emplace(std::string(name), std::move(record));
        return ref;
    }
    void Remove(std::string_view name) {
        auto it = by_name_.find(name);
        if (it == by_name_.end()) return;
        live_.erase(it->second.get());
        by_name_.erase(it);
    }

  private:
    std::map<std::string, std::unique_ptr<T>, std::less<>> by_name_;
    std::unordered_set<const T*> live_;
};

// A handle number never given out before in this process, so a handle of a destroyed
// probe, object or instance never names a later one.
std::uintptr_t NextHandleNumber();

// Records that the plugin creates and destroys, behind handles that are fresh numbers.
// Iteration follows the order of creation.
template <class T>
class Issued {
  public:
    void* Add(T item) {
        std::uintptr_t number = NextHandleNumber();
        items_.emplace(number, std::move(item));
        return reinterpret_cast<void*>(number);
    }
    T* Resolve(const void* handle) {
        auto it = items_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == items_.end() ? nullptr : &it->second;
    }
    void Remove(const void* handle) { items_.erase(reinterpret_cast<std::uintptr_t>(handle)); }
    int size() const { return static_cast<int>(items_.size()); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

  private:
    std::map<std::uintptr_t, T> items_;
};

// A dataref registered by a plugin: read and written only through its callbacks.
struct Accessors {
    XPLMDataTypeID types = xplmType_Unknown;
    bool writable = false;
    XPLMGetDatai_f read_int = nullptr;
    XPLMSetDatai_f write_int = nullptr;
    XPLMGetDataf_f read_float = nullptr;
    XPLMSetDataf_f write_float = nullptr;
    XPLMGetDatavi_f read_int_array = nullptr;
    XPLMGetDatavf_f read_float_array = nullptr;
    XPLMGetDatab_f read_bytes = nullptr;
    XPLMSetDatab_f write_bytes = nullptr;
    void* read_refcon = nullptr;
    void* write_refcon = nullptr;
};

// A dataref: a simulator value of one type (int, float, int array, float array, bytes) or a
// plugin's accessors.
struct Dataref {
    std::variant<int, float, std::vector<int>, std::vector<float>, std::string, Accessors> value;
};

struct CommandHandler {
    XPLMCommandCallback_f callback;
    bool before;
    void* refcon;
};

struct Command {
    std::string description;
    std::vector<CommandHandler> handlers;  // in the order of registration
    int executions = 0;
};

struct Probe {};

struct Object {
    std::string path;  // as the plugin gave it
};

struct Water {
    float x_min, z_min, x_max, z_max;
};

struct FlightLoop {
    std::uint64_t id;  // unique per registration, so a stale entry is never taken for a new one
    XPLMFlightLoop_f callback;
    void* refcon;
    enum class Due {
        Never,
        AtTime,
        AtFrame
    } due = Due::Never;
    double due_time = 0.0;
    std::int64_t due_frame = 0;
    double last_call = 0.0;  // its last call, or its registration before the first
};

struct MenuItem {
    std::string name;
    void* ref;
};

struct Menu {
    std::string name;
    XPLMMenuHandler_f handler = nullptr;
    void* ref = nullptr;
    std::vector<MenuItem> items;
};

// A plugin that is not a binary of ours, standing in for another plugin of the simulator.
struct PeerPlugin {
    XPLMPluginID id;
    std::string signature;
    sim::PeerReceiver receive;
};

struct NavAirport {
    std::string id;
    double lat, lon;
};

// A widget of the toolkit. Its handle is a fresh number; its parent and children are handles
// too, followed only through the live records.
struct Widget {
    int left = 0, top = 0, right = 0, bottom = 0;  // global screen coordinates, y up
    bool visible = false;
    bool is_root = false;
    XPWidgetID parent = nullptr;
    std::vector<XPWidgetID> children;  // in the order of their creation
    std::string descriptor;
    XPWidgetFunc_t class_function = nullptr;  // a standard class's, or a custom widget's own
    std::vector<XPWidgetFunc_t> callbacks;    // in the order added; the last gets messages first
    std::map<XPWidgetPropertyID, std::intptr_t> properties;
    XPLMWindowID window = nullptr;  // a root's own window
    // Mouse state of the standard classes.
    bool pressed = false;        // a push button held down, or a main window being dragged
    int last_x = 0, last_y = 0;  // a dragged main window: the last mouse point
};

// The placement of a root widget's window, as XPLMSetWindowPositioningMode last set it.
struct Window {
    XPLMWindowPositioningMode mode = xplm_WindowPositionFree;
    int monitor = -1;
};

// Simulated time: frame `frame` happens at base_time + (frame - base_frame) / frame_rate, so
// a whole second of frames adds up to exactly one second at any rate.
struct Clock {
    double frame_rate = 30.0;
    double base_time = 0.0;
    std::int64_t base_frame = 0;
    std::int64_t frame = 0;  // frames run so far
    double time = 0.0;       // the time of the last frame
};

struct World {
    World();  // a fresh simulator: its own datarefs, commands and Plugins menu, nothing else

    Named<Dataref> datarefs;
    Named<Command> commands;
    double reference_lat = 0.0;
    double reference_lon = 0.0;
    float field_elevation = 0.0f;
    std::vector<Water> water;
    bool probes_miss = false;  // sim::FailProbes
    Issued<Probe> probes;
    Issued<Object> objects;
    Issued<Instance> instances;
    std::string aircraft_path;
    std::vector<XPLMCommandRef> held_commands;  // in the order of their press
    Clock clock;
    std::vector<FlightLoop> flight_loops;  // in the order of registration
    Issued<Menu> menus;
    XPLMMenuID plugins_menu = nullptr;
    std::vector<NavAirport> nav_airports;
    std::vector<PeerPlugin> peer_plugins;
    Issued<Widget> widgets;                  // in the order of creation
    std::vector<XPWidgetID> roots_in_front;  // root widgets, the frontmost first
    std::map<XPLMWindowID, Window> windows;  // the roots' windows
    int screen_left = 0, screen_top = 768, screen_right = 1024, screen_bottom = 0;
    int mouse_x = 0, mouse_y = 0;       // the last point the mouse was at
    XPWidgetID mouse_target = nullptr;  // where a drag and the release of a press go
    std::vector<DrawCall> draw_calls;   // since the last start of DrawWidgets
    std::map<std::string, bool, std::less<>> features;
    std::map<std::string, int, std::less<>> faults;  // function name -> calls left to fail
    int faults_suspended = 0;                        // > 0 while the control API calls the API
};

World& TheWorld();

// Fill a fresh world with the simulator's own datarefs, commands and menus.
void AddSimulatorDatarefs(World& world);
void AddSimulatorCommands(World& world);
void AddSimulatorMenus(World& world);

// Runs one phase of a command through its handlers, as XPLMCommandOnce does.
void RunCommandPhase(XPLMCommandRef ref, XPLMCommandPhase phase);
// The continue phase of every held command, in the order of their press.
void ContinueHeldCommands();

// Copies `text` into a buffer of `size` bytes, cut short if need be, always NUL-terminated;
// nothing when `out` is null or `size` is 0.
void CopyBounded(std::string_view text, char* out, std::size_t size);

// Writes to the log as XPLMDebugString does, but as the host itself: no fault fires.
void WriteLog(const char* text);

// Throws the fault armed for `function`, if any (see sim::ThrowOnNextCall).
void FireFault(const char* function);

// The first thing every API function does: one comparison while no fault is armed.
inline void CheckFault(const char* function) {
    if (!TheWorld().faults.empty()) [[unlikely]]
        FireFault(function);
}

// While one lives, API calls fire no armed fault: the control API reads the world through the
// API without taking a fault meant for the plugin.
class FaultsSuspended {
  public:
    FaultsSuspended() { ++TheWorld().faults_suspended; }
    ~FaultsSuspended() { --TheWorld().faults_suspended; }
    FaultsSuspended(const FaultsSuspended&) = delete;
    FaultsSuspended& operator=(const FaultsSuspended&) = delete;
};

// Writes one log line on the exception being handled, naming the API function it came
// through. Called inside a catch block.
void ReportException(const char* where) noexcept;

// The substitute host's error policy, the opposite of the plugin's (src/guard.h, where every
// caught exception is fatal): a simulator does not stop for one failed API call, so it logs the
// call and carries on, and a test or the harness can look at what followed.
//
// Runs the API function `where`: first its fault check, whose injected exception reaches the
// caller on purpose, then `body`, returning its result. The API is called from C, so no other
// exception may leave it: one that occurs (an allocation failing, a plugin callback throwing)
// is reported in the log and the value-initialised result (0, null) is returned.
template <class F>
auto LogAndContinue(const char* where, F&& body) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    CheckFault(where);
    try {
        return body();
    } catch (...) {
        ReportException(where);
        if constexpr (!std::is_void_v<R>) return R{};
    }
}

// The same, for a function whose value-initialised result would mean success: a reported
// exception returns `on_error` instead.
template <class F, class R>
R LogAndContinue(const char* where, F&& body, R on_error) {
    CheckFault(where);
    try {
        return body();
    } catch (...) {
        ReportException(where);
        return on_error;
    }
}

}  // namespace sim::internal
