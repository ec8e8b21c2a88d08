// Control API of the substitute host, for tests and tools. The host implements the
// simulator's API (host/xplm) over an in-memory world; these functions set that world up
// and read what the plugin did to it. Where they call the plugin (command handlers, flight
// loops, menu handlers, entry points), an exception the plugin lets out reaches their caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XPLMDisplay.h"
#include "XPLMInstance.h"
#include "XPLMScenery.h"
#include "XPWidgetDefs.h"

namespace sim {

// --- Simulator root and log -------------------------------------------------------------

// Sets the simulator root; a missing trailing '/' is added. The log file becomes
// root + "Log.txt", written through a buffer that ClearLog, a new root and the end of the
// process flush. An empty root closes the log file (Windows removes no open file) and
// leaves no root.
void SetSystemRoot(const std::string& root);
const std::string& SystemRoot();

// The completed lines written through XPLMDebugString since the last ClearLog, without
// their '\n'. Text after the last '\n' waits for the rest of its line.
const std::vector<std::string>& LogLines();
void ClearLog();

// --- The world --------------------------------------------------------------------------

// Back to a fresh simulator: every simulator dataref at its default, plugin-registered
// datarefs gone, no objects, instances or probes, only the simulator's own commands with
// no handlers and no executions counted, reference point 0/0, field elevation 0, no water,
// no aircraft model, time 0 at 30 frames a second, no flight loops, only the empty Plugins
// menu, no navigation airports, no features, no armed faults, no held commands, no widgets
// or windows, the default screen with the mouse at 0/0 and no press held, no recorded
// drawing. The root and the log are kept.
void ResetWorld();

// Simulator datarefs. Setting a name that does not exist creates it with that type.
void SetInt(const std::string& name, int value);
void SetFloat(const std::string& name, float value);
void SetIntArray(const std::string& name, const std::vector<int>& values);
void SetFloatArray(const std::string& name, const std::vector<float>& values);
void SetBytes(const std::string& name, const std::string& bytes);
// Makes XPLMFindDataRef return null for `name`, as a simulator without it would.
void RemoveDataref(const std::string& name);
// Reads a dataref by name as any plugin would, accessors of registered ones included;
// 0 (empty) when it does not exist or has another type.
int GetInt(const std::string& name);
float GetFloat(const std::string& name);
// A byte dataref read as a text: its bytes up to the first NUL.
std::string GetString(const std::string& name);

// The local frame: XPLMWorldToLocal projects around this point (x east, y up, z south,
// metres).
void SetReferencePoint(double lat, double lon);
// Terrain probes hit a flat field at this local height, wet inside the water areas.
void SetFieldElevation(float y);
void AddWater(float x_min, float z_min, float x_max, float z_max);
// While `miss` is true every terrain probe answers xplm_ProbeMissed (no terrain under it).
void FailProbes(bool miss);

// The user's aircraft file, reported by XPLMGetNthAircraftModel(0).
void SetAircraftModel(const std::string& path);

// --- Objects and instances --------------------------------------------------------------

struct Instance {
    std::string object_path;            // the file its object was loaded from
    std::vector<std::string> datarefs;  // the dataref list it was created with
    XPLMDrawInfo_t position{};          // the last position set
    std::vector<float> values;          // the last values set, one per dataref
    int updates = 0;                    // how often XPLMInstanceSetPosition was called
};

// The live instances, in the order of their creation.
std::vector<const Instance*> Instances();
// The instance behind a handle, or null when it was destroyed or never existed.
const Instance* FindInstance(XPLMInstanceRef ref);
int LoadedObjectCount();
int ProbeCount();

// --- Commands ---------------------------------------------------------------------------

// How often the command has been executed (one XPLMCommandOnce counts once).
int CommandCount(const std::string& name);
// The description the command was created with, as the keyboard settings list it; empty for
// an unknown name.
std::string CommandDescription(const std::string& name);
// Makes XPLMFindCommand return null for `name`, as a simulator without that command would.
void RemoveCommand(const std::string& name);

// Presses a command as a held key would: its begin phase now, a continue phase at every
// frame while it is held, its end phase at the release. A press counts one execution. An
// unknown name, a press of a held command and a release of one not held do nothing.
void PressCommand(const std::string& name);
void ReleaseCommand(const std::string& name);

// --- Time and the flight loop -----------------------------------------------------------

// Frames per second of simulated time (default 30); std::invalid_argument unless positive.
void SetFrameRate(float frames_per_second);
// Runs `frames` frames: each advances the simulated time by one frame, writes it to
// "sim/time/total_running_time_sec" and "sim/graphics/animation/sin_wave_2" (sin of pi
// times the time: one blink every 2 s), sends the continue phase of held commands, then
// calls every flight loop that is due, in registration order. A callback's result sets
// its next call: positive, that many seconds later; negative, that many frames later;
// 0, no more calls. The interval given at registration counts the same way from the frame
// of the registration, so a callback registered during a frame is first called at a later
// one; registering a callback with the same refcon again starts it over. A callback gets the
// time since its last call (since its registration, the first time), the time since the last
// flight-loop pass, the number of the frame and its refcon. One unregistered during a frame
// is not called again. A callback that throws ends the frame there and stays due.
void RunFrames(int frames);
// Runs frames until `seconds` of simulated time have passed.
void RunFor(float seconds);
float SimTime();
// Flight loops that are registered and will be called again.
int ActiveFlightLoops();

// --- Menus ------------------------------------------------------------------------------

// The item names of the menu named `menu`, in order ("Plugins" is the simulator's).
std::vector<std::string> MenuItems(const std::string& menu);
// Chooses an item as the user would: the menu's handler (if it has one) gets its menu and
// item references. The first menu and item of that name count. False when there is no such
// menu or item.
bool ChooseMenuItem(const std::string& menu, const std::string& item);

// --- Navigation -------------------------------------------------------------------------

// An airport of the navigation data; XPLMFindNavAid finds the nearest one, however far.
void AddNavAirport(const std::string& id, double lat, double lon);

// --- Features ---------------------------------------------------------------------------

// As XPLMEnableFeature last set it; false for a feature never set.
bool FeatureEnabled(const std::string& feature);

// --- Faults -----------------------------------------------------------------------------

// Makes the next call of the API function named `function` (e.g. "XPLMGetDataf") throw a
// std::runtime_error with the text "injected fault in <function>" into the plugin: the
// exception leaves the API function instead of being kept inside it. Each call arms one more
// failing call. Reads of this control API (GetInt, GetFloat) take no armed fault.
void ThrowOnNextCall(const std::string& function);

// --- Other plugins -----------------------------------------------------------------------

// What another plugin receives: the sender's id, the message and its parameter.
using PeerReceiver = std::function<void(int from, int message, void* param)>;
// A plugin of the simulator other than our binaries (a dataref tool, say) with `signature`:
// XPLMFindPluginBySignature finds it and XPLMSendMessageToPlugin calls `receive` at once.
// Returns its id (from 1000 up; gone at ResetWorld).
int AddPeerPlugin(const std::string& signature, PeerReceiver receive);

// --- Plugin binaries --------------------------------------------------------------------

// A plugin binary loaded as the simulator loads it: dlopen (RTLD_NOW | RTLD_LOCAL, so its
// API symbols resolve from this host; on Windows LoadLibraryW, its API imported from
// XPLM_64.dll and XPWidgets_64.dll, which this host is), then the five entry points looked up
// by name. A missing file, an unresolved symbol or a missing entry point leaves it unloaded,
// with the loader's text in error(); the entry points of an unloaded binary do nothing (Start,
// Enable return 0). Unloaded (dlclose, FreeLibrary) when destroyed, without Stop: what it
// registered in the world stays until ResetWorld, so stop it (or reset) before running frames
// again.
// A loaded binary has a plugin id of its own (from 1 up; 0 is the simulator's), kept across
// ResetWorld. The host runs one plugin at a time: XPLMGetMyID answers the id of the binary
// loaded last of those still loaded, and XPLMGetPluginInfo gives its file path as `path` was
// given here, and the name, signature and description its start wrote.
class PluginBinary {
  public:
    explicit PluginBinary(const std::string& path);
    ~PluginBinary();
    PluginBinary(const PluginBinary&) = delete;
    PluginBinary& operator=(const PluginBinary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }  // why loading failed

    int Start();  // XPluginStart; name(), signature(), description() hold what it wrote
    int Enable();
    void Disable();
    void Stop();
    void ReceiveMessage(int message, std::intptr_t param, int from = 0);

    int id() const { return id_; }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    const std::string& signature() const { return signature_; }
    const std::string& description() const { return description_; }

  private:
    void* handle_ = nullptr;
    int id_ = -1;  // XPLM_NO_PLUGIN_ID while not loaded
    std::string path_, error_, name_, signature_, description_;
    int (*start_)(char*, char*, char*) = nullptr;
    int (*enable_)() = nullptr;
    void (*disable_)() = nullptr;
    void (*stop_)() = nullptr;
    void (*receive_)(int, int, void*) = nullptr;
};

// --- Screen, mouse and drawing: the widget toolkit ------------------------------------

// The global screen (y grows upwards). Default: left 0, top 768, right 1024, bottom 0.
void SetScreenBounds(int left, int top, int right, int bottom);

// The mouse at a global screen point, as a pilot's hand moves it: the press, drag or
// release goes to the topmost visible widget under the point (its callbacks, then its
// class, as xpMsg_MouseDown/Drag/Up with an XPMouseState_t); a drag and release go to the
// widget that got the press. The global mouse position follows every call. Returns
// whether a widget took the message.
// In detail: a press that the widget under the point does not take goes on up the chain
// of its parents until one takes it; the drag and the release go to the one that took it,
// or, when none did, to the widget under the press. A wheel turn goes up the chain from the
// widget under the point, with `button` 0 (the axis) and `delta` the clicks. No press is
// held after a release. The toolkit never brings a window to the front by itself: a main
// window does so when it is pressed, and any widget through XPUSelectIfNeeded.
// The standard classes under the mouse: a push button reports xpMsg_PushButtonPressed
// (param1 the button) up the chain from itself when a press on it is released inside it. A
// check box flips xpProperty_ButtonState and a radio button turns it on, both through
// XPSetWidgetProperty (so xpMsg_PropertyChanged comes first), then report
// xpMsg_ButtonStateChanged (param1 the button, param2 the new state) up the chain; a radio
// button that is on already does nothing. A main window with xpProperty_MainWindowHasCloseBoxes
// reports xpMessage_CloseButtonPushed (param1 the window) up the chain from itself on a press
// in the 12 by 12 pixels at its top-right corner; a press elsewhere on it raises it, and a
// drag moves it with its children. A caption and a widget of another class take nothing.
bool MouseDown(int x, int y);
bool MouseDrag(int x, int y);
bool MouseUp(int x, int y);
bool MouseWheel(int x, int y, int clicks);
// A press and release at one point.
bool Click(int x, int y);

// One recorded drawing call, in global screen coordinates (y up).
struct DrawCall {
    enum Kind {
        kWindow,   // XPDrawWindow, or a main window drawn by the toolkit (style kMainWindowStyle)
        kTrack,    // XPDrawTrack
        kDarkBox,  // XPLMDrawTranslucentDarkBox
        kString,   // XPLMDrawString, or a caption's, button's or window title's text
        kButton,   // a push or radio button drawn by the toolkit
    };
    Kind kind = kWindow;
    int left = 0, top = 0, right = 0, bottom = 0;  // bounds: window, track, dark box, button
    int style = 0;                                 // window or track style; button type
    int min = 0, max = 0, value = 0, lit = 0;      // track; `value` is a radio button's state
    int x = 0, y = 0;                              // string: its baseline's left end
    float color[3] = {0, 0, 0};                    // string
    std::string text;                              // string
};
constexpr int kMainWindowStyle = -1;

// Draws every visible widget tree as the simulator does at each frame (roots in creation
// order, each widget before its children) and returns the calls in order.
// Each visible widget gets xpMsg_Draw (its callbacks, then its class); the standard classes
// draw themselves: a main window as kWindow with its bounds and its title as a kString near
// the top; a button as kButton with its bounds, `style` its xpProperty_ButtonType, `value`
// its xpProperty_ButtonState, `lit` 1 while a push button is held, then its descriptor as a
// kString (a push button's centred in it, a radio button's right of it); a caption as a
// kString at its left edge, vertically centred. A window's title is white, other toolkit
// text black; the basic font is 7 by 10 pixels. Drawing calls made outside DrawWidgets are
// discarded when it starts.
std::vector<DrawCall> DrawWidgets();

// The widget under a point that the mouse would reach, or null: the frontmost visible root
// whose bounds (edges included) hold the point, and within it the deepest visible widget
// that holds it, a later-created child over an earlier one. A new root goes in front of
// the others.
XPWidgetID WidgetAt(int x, int y);
// All widgets, in creation order, with their descriptors (for finding one by its text).
std::vector<XPWidgetID> Widgets();
// The first widget (in creation order) whose descriptor is `descriptor`, or null.
XPWidgetID WidgetWithDescriptor(const std::string& descriptor);
// Destroys every widget as the simulator destroys a widget tree: each tree without a parent,
// in creation order, sends xpMsg_Destroy to the descendants of a widget before the widget
// (param1 1, and 0 for the top of a tree), and then all widgets and their windows are gone.
// ResetWorld drops widgets without a message, since their functions may belong to a plugin
// already unloaded; call this first while the plugin is still loaded, so that widgets that
// own memory (a list box's record) can free it.
void DestroyWidgets();

// The positioning mode and monitor that XPLMSetWindowPositioningMode last set for a root
// widget's window (xplm_WindowPositionFree and -1 before any); -1 for both when `window` is
// no window of a live root.
int WindowPositioningMode(XPLMWindowID window);
int WindowMonitor(XPLMWindowID window);

}  // namespace sim
