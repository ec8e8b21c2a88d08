// The widget toolkit inside the substitute host, shared by its source files: the live widget
// records, message dispatch, the settings that send messages, window order, the standard
// classes and the drawing record. These functions let exceptions of the plugin's callbacks
// through; the API functions keep them inside with LogAndContinue. Internal to host/sim.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "XPWidgetDefs.h"
#include "sim_host.h"
#include "world.h"

namespace sim::internal {

// The basic font's character cell.
constexpr int kCharWidth = 7;
constexpr int kCharHeight = 10;

// The live widget behind a handle, or null.
Widget* FindWidget(XPWidgetID id);

// Creates a widget of the given class function (null: one that takes no message) and sends
// it xpMsg_Create. A root has no parent; a container that is no live widget makes none.
XPWidgetID CreateWidget(int left, int top, int right, int bottom, bool visible,
                        const char* descriptor, bool is_root, XPWidgetID container,
                        XPWidgetFunc_t class_function);
// The class function of a standard class id; other ids get one that takes no message.
XPWidgetFunc_t StandardClass(int widget_class);

// Sends a message to the widget, then to each parent in turn, until a function takes it;
// the widget whose function took it, or null.
XPWidgetID SendUpChain(XPWidgetID id, XPWidgetMessage message, std::intptr_t param1,
                       std::intptr_t param2);
// Sends a message as XPSendMessageToWidget does: 1 when a function took it, else 0.
int Dispatch(XPWidgetID id, XPWidgetMessage message, XPDispatchMode mode, std::intptr_t param1,
             std::intptr_t param2);

// Stores, then sends xpMsg_PropertyChanged / xpMsg_DescriptorChanged directly.
void SetProperty(XPWidgetID id, XPWidgetPropertyID property, std::intptr_t value);
std::intptr_t GetProperty(XPWidgetID id, XPWidgetPropertyID property, int* exists);
void SetDescriptor(XPWidgetID id, const char* descriptor);

// Sets the bounds; every descendant moves by the offset of the top-left corner.
void SetGeometry(XPWidgetID id, int left, int top, int right, int bottom);

// The root at the top of the widget's tree, or null when the tree has no root.
XPWidgetID RootOf(XPWidgetID id);
// Shown, with every parent shown, in a tree with a root.
bool IsVisible(XPWidgetID id);
// No visible root lies in front of `root`.
bool IsInFront(XPWidgetID root);
void BringToFront(XPWidgetID root);

// Edges included.
inline bool Contains(const Widget& w, int x, int y) {
    return w.left <= x && x <= w.right && w.bottom <= y && y <= w.top;
}

inline void Record(const DrawCall& call) { TheWorld().draw_calls.push_back(call); }

// Records a string at x, y in `colour` (red, green, blue), black when it is null.
inline void RecordString(int x, int y, std::string text, const float* colour) {
    DrawCall call;
    call.kind = DrawCall::kString;
    call.x = x;
    call.y = y;
    if (colour) std::copy_n(colour, 3, call.color);
    call.text = std::move(text);
    Record(call);
}

// A drawing record of `kind` with a widget's bounds.
inline DrawCall WidgetCall(DrawCall::Kind kind, const Widget& w) {
    DrawCall call;
    call.kind = kind;
    call.left = w.left;
    call.top = w.top;
    call.right = w.right;
    call.bottom = w.bottom;
    return call;
}

}  // namespace sim::internal
