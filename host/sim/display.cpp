// The screen, the mouse's place on it and the placement of the root widgets' windows.
#include "XPLMDisplay.h"
#include "widgets.h"

namespace {

using sim::internal::LogAndContinue;
using sim::internal::TheWorld;

}  // namespace

namespace sim {

// The four values are kept as given, with no check that left is below right or bottom below top;
// XPLMGetScreenBoundsGlobal hands the same numbers back.
void SetScreenBounds(int left, int top, int right, int bottom) {
    auto& world = internal::TheWorld();
    world.screen_left = left;
    world.screen_top = top;
    world.screen_right = right;
    world.screen_bottom = bottom;
}

int WindowPositioningMode(XPLMWindowID window) {
    // A lookup with find leaves the map as it is, where indexing would add an entry for an unknown
    // window.
    const auto& windows = internal::TheWorld().windows;
    auto it = windows.find(window);
    return it == windows.end() ? -1 : it->second.mode;
}

int WindowMonitor(XPLMWindowID window) {
    const auto& windows = internal::TheWorld().windows;
    auto it = windows.find(window);
    // -1 stands for an unknown window, but a plugin that passed -1 as the monitor index gets the
    // same answer here.
    return it == windows.end() ? -1 : it->second.monitor;
}

}  // namespace sim

void XPLMGetScreenBoundsGlobal(int* outLeft, int* outTop, int* outRight, int* outBottom) {
    LogAndContinue("XPLMGetScreenBoundsGlobal", [&] {
        const auto& world = TheWorld();
        // Each output may be null, so a caller can ask for just some of the edges.
        if (outLeft) *outLeft = world.screen_left;
        if (outTop) *outTop = world.screen_top;
        if (outRight) *outRight = world.screen_right;
        if (outBottom) *outBottom = world.screen_bottom;
    });
}

void XPLMGetMouseLocationGlobal(int* outX, int* outY) {
    LogAndContinue("XPLMGetMouseLocationGlobal", [&] {
        if (outX) *outX = TheWorld().mouse_x;
        if (outY) *outY = TheWorld().mouse_y;
    });
}

void XPLMSetWindowPositioningMode(XPLMWindowID inWindowID,
                                  XPLMWindowPositioningMode inPositioningMode, int inMonitorIndex) {
    LogAndContinue("XPLMSetWindowPositioningMode", [&] {
        auto& windows = TheWorld().windows;
        auto it = windows.find(inWindowID);
        // A window without an entry is ignored, so this call never creates one. Mode and monitor
        // are stored unchecked.
        if (it == windows.end()) return;
        it->second.mode = inPositioningMode;
        it->second.monitor = inMonitorIndex;
    });
}
