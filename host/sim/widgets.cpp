// The widget toolkit: widget records, their tree and geometry, properties and descriptors,
// callbacks and message dispatch, the order of the root windows and XPUSelectIfNeeded.
#include <algorithm>
#include <string_view>

#include "XPWidgetUtils.h"
#include "XPWidgets.h"
#include "widgets.h"

namespace {

using sim::internal::FindWidget;
using sim::internal::LogAndContinue;
using sim::internal::TheWorld;
using sim::internal::Widget;

// The functions a message meets at one widget, in order: the callbacks, the most recently
// added first, then the class. A copy, so the functions may add callbacks while it runs.
std::vector<XPWidgetFunc_t> HandlersOf(const Widget& w) {
    std::vector<XPWidgetFunc_t> handlers(w.callbacks.rbegin(), w.callbacks.rend());
    if (w.class_function) handlers.push_back(w.class_function);
    return handlers;
}

// One widget's handlers: up to the first that takes the message, or all of them.
int SendToWidget(XPWidgetID id, XPWidgetMessage message, std::intptr_t param1, std::intptr_t param2,
                 bool all) {
    const Widget* w = FindWidget(id);
    if (!w) return 0;
    int taken = 0;
    // The record is read only to build the handler list, before the first call. A handler may
    // therefore destroy the widget: the loop goes on over its own copy and does not touch the
    // record again.
    for (XPWidgetFunc_t handler : HandlersOf(*w)) {
        if (handler(message, id, param1, param2) == 0) continue;
        taken = 1;
        if (!all) break;
    }
    return taken;
}

XPWidgetID ParentOf(XPWidgetID id) {
    const Widget* w = FindWidget(id);
    return w ? w->parent : nullptr;
}

// xpMsg_Destroy to a widget's descendants, then to it.
void SendDestroy(XPWidgetID id, std::intptr_t recursive) {
    const Widget* w = FindWidget(id);
    if (!w) return;
    // Copied because a handler may create or destroy widgets while the messages go out. A child
    // that is gone by its turn is not found and is skipped. Descendants get param1 1, while the
    // widget where the destruction starts gets the value its caller passed.
    std::vector<XPWidgetID> children = w->children;
    for (XPWidgetID child : children) SendDestroy(child, 1);
    SendToWidget(id, xpMsg_Destroy, recursive, 0, false);
}

// Drops the record of `id` (and, with `children`, of its descendants), after the messages
// were sent: out of its parent's list, the order of the roots, the windows and the mouse.
// Children that stay lose their parent.
void RemoveWidget(XPWidgetID id, bool children) {
    auto& world = TheWorld();
    Widget* w = FindWidget(id);
    if (!w) return;
    // The loop runs over a copy because the recursive call erases the child from this widget's own
    // list. Children that stay are not roots, so without a parent they have no root above them:
    // RootOf gives null and IsVisible false for them.
    for (XPWidgetID child : std::vector<XPWidgetID>(w->children)) {
        if (children) {
            RemoveWidget(child, true);
        } else if (Widget* c = FindWidget(child)) {
            c->parent = nullptr;
        }
    }
    if (Widget* parent = FindWidget(w->parent)) std::erase(parent->children, id);
    if (w->window) world.windows.erase(w->window);
    std::erase(world.roots_in_front, id);
    if (world.mouse_target == id) world.mouse_target = nullptr;
    // Last, because the steps above still read the record through w. Removing the descendants
    // first does not disturb w, since erasing from a map leaves its other elements in place.
    world.widgets.Remove(id);
}

}  // namespace

namespace sim::internal {

// Handle numbers start at 1, so a null handle finds nothing. The pointer stays good while other
// widgets come and go, but not past the removal of its own record, so look the widget up again
// after any call that can run a handler.
Widget* FindWidget(XPWidgetID id) { return TheWorld().widgets.Resolve(id); }

XPWidgetID CreateWidget(int left, int top, int right, int bottom, bool visible,
                        const char* descriptor, bool is_root, XPWidgetID container,
                        XPWidgetFunc_t class_function) {
    World& world = TheWorld();
    Widget record;
    record.left = left;
    record.top = top;
    record.right = right;
    record.bottom = bottom;
    record.visible = visible;
    record.is_root = is_root;
    record.descriptor = descriptor ? descriptor : "";
    record.class_function = class_function;
    if (!is_root && FindWidget(container)) record.parent = container;
    if (is_root) {
        // Window and widget handles come from the same counter, so a root's window never has the
        // same number as a widget.
        record.window = reinterpret_cast<XPLMWindowID>(NextHandleNumber());
        world.windows.emplace(record.window, Window{});
    }
    XPWidgetID parent = record.parent;
    XPWidgetID id = world.widgets.Add(std::move(record));
    // The widget is linked to its parent, or put in front of the other roots, before xpMsg_Create
    // goes out, so its handler can already use the parent, the root and the window order.
    if (parent) FindWidget(parent)->children.push_back(id);
    if (is_root) world.roots_in_front.insert(world.roots_in_front.begin(), id);
    SendToWidget(id, xpMsg_Create, 0, 0, false);
    return id;
}

XPWidgetID SendUpChain(XPWidgetID id, XPWidgetMessage message, std::intptr_t param1,
                       std::intptr_t param2) {
    // The parent is looked up after the widget's handlers have run. If one of them destroyed the
    // widget without taking the message, the chain ends there and the result is null.
    for (XPWidgetID at = id; at; at = ParentOf(at))
        if (SendToWidget(at, message, param1, param2, false)) return at;
    return nullptr;
}

int Dispatch(XPWidgetID id, XPWidgetMessage message, XPDispatchMode mode, std::intptr_t param1,
             std::intptr_t param2) {
    switch (mode) {
        case xpMode_Direct: return SendToWidget(id, message, param1, param2, false);
        case xpMode_DirectAllCallbacks: return SendToWidget(id, message, param1, param2, true);
        case xpMode_UpChain: return SendUpChain(id, message, param1, param2) ? 1 : 0;
        case xpMode_Recursive: {
            const Widget* w = FindWidget(id);
            if (!w) return 0;
            // The children are listed before the widget's own handlers run, so children added by
            // those handlers don't hear this message. Taking it does not stop the descent: the
            // whole subtree is visited, parents first, and the result is 1 if a handler anywhere
            // took it.
            std::vector<XPWidgetID> children = w->children;
            int taken = SendToWidget(id, message, param1, param2, false);
            for (XPWidgetID child : children)
                taken |= Dispatch(child, message, xpMode_Recursive, param1, param2);
            return taken;
        }
        case xpMode_Once: {
            // Only the first handler hears it, whether it takes it or not.
            const Widget* w = FindWidget(id);
            if (!w) return 0;
            std::vector<XPWidgetFunc_t> handlers = HandlersOf(*w);
            if (handlers.empty()) return 0;
            return handlers.front()(message, id, param1, param2) != 0 ? 1 : 0;
        }
        default: return 0;
    }
}

void SetProperty(XPWidgetID id, XPWidgetPropertyID property, std::intptr_t value) {
    Widget* w = FindWidget(id);
    if (!w) return;
    // Stored before the message, so a handler that reads the property back sees the new value. The
    // message goes out even when the value is the same as before.
    w->properties[property] = value;
    SendToWidget(id, xpMsg_PropertyChanged, property, value, false);
}

std::intptr_t GetProperty(XPWidgetID id, XPWidgetPropertyID property, int* exists) {
    if (const Widget* w = FindWidget(id)) {
        auto it = w->properties.find(property);
        if (it != w->properties.end()) {
            if (exists) *exists = 1;
            return it->second;
        }
    }
    // The result 0 alone is ambiguous; this flag tells a missing property or unknown widget from a
    // stored 0.
    if (exists) *exists = 0;
    return 0;
}

void SetDescriptor(XPWidgetID id, const char* descriptor) {
    Widget* w = FindWidget(id);
    if (!w) return;
    w->descriptor = descriptor ? descriptor : "";
    SendToWidget(id, xpMsg_DescriptorChanged, 0, 0, false);
}

void SetGeometry(XPWidgetID id, int left, int top, int right, int bottom) {
    Widget* w = FindWidget(id);
    if (!w) return;
    // The offset must be taken before the old corner is overwritten. Moving a widget from left 10,
    // top 100 to left 30, top 90 gives dx 20 and dy -10, so a child at 15, 95 goes to 35, 85. A
    // change of right or bottom alone gives 0 and 0, and the descendants stay put.
    int dx = left - w->left;
    int dy = top - w->top;
    w->left = left;
    w->top = top;
    w->right = right;
    w->bottom = bottom;
    // A work list in place of recursion. A widget has at most one parent, so each descendant
    // enters the list once and is shifted once. No message is sent for the move.
    std::vector<XPWidgetID> pending = w->children;
    while (!pending.empty()) {
        Widget* child = FindWidget(pending.back());
        pending.pop_back();
        if (!child) continue;
        child->left += dx;
        child->right += dx;
        child->top += dy;
        child->bottom += dy;
        pending.insert(pending.end(), child->children.begin(), child->children.end());
    }
}

XPWidgetID RootOf(XPWidgetID id) {
    const Widget* w = FindWidget(id);
    if (!w) return nullptr;
    while (w->parent) {
        id = w->parent;
        w = FindWidget(id);
        if (!w) return nullptr;
    }
    // The top of a tree need not be a root: a widget created without a live container, or left
    // behind when its parent was destroyed, has neither parent nor root.
    return w->is_root ? id : nullptr;
}

bool IsVisible(XPWidgetID id) {
    const Widget* w = FindWidget(id);
    // Climbs until a hidden widget or the top of the tree, so one hidden ancestor hides everything
    // below it.
    while (w && w->visible) {
        if (!w->parent) return w->is_root;
        w = FindWidget(w->parent);
    }
    return false;
}

bool IsInFront(XPWidgetID root) {
    // Goes from front to back and skips hidden roots. With the order A (hidden), B, C and the last
    // two visible, B counts as in front and C does not. `root` itself may be hidden; a handle that
    // is not in the list gives false.
    for (XPWidgetID other : TheWorld().roots_in_front) {
        if (other == root) return true;
        if (IsVisible(other)) return false;
    }
    return false;
}

void BringToFront(XPWidgetID root) {
    auto& order = TheWorld().roots_in_front;
    auto it = std::find(order.begin(), order.end(), root);
    // Moves one root to the front and keeps the order of the rest: A, B, C becomes C, A, B for C.
    // A handle that is not in the list changes nothing.
    if (it != order.end()) std::rotate(order.begin(), it, it + 1);
}

}  // namespace sim::internal

namespace sim {

std::vector<XPWidgetID> Widgets() {
    std::vector<XPWidgetID> ids;
    for (const auto& [number, widget] : internal::TheWorld().widgets)
        ids.push_back(reinterpret_cast<XPWidgetID>(number));
    return ids;
}

void DestroyWidgets() {
    // Gathered first, because the handlers of xpMsg_Destroy may add or remove widgets, which must
    // not happen while the map is being walked. Children that lost their parent count as tops too,
    // so they also get the message.
    std::vector<XPWidgetID> tops;
    for (const auto& [number, widget] : internal::TheWorld().widgets)
        if (!widget.parent) tops.push_back(reinterpret_cast<XPWidgetID>(number));
    for (XPWidgetID top : tops) SendDestroy(top, 0);
    auto& world = internal::TheWorld();
    // Emptied only after all the messages, so handlers still find their widgets. A widget created
    // by a handler during the messages is dropped here without its own. The handle counter lives
    // outside the world and goes on, so old handles don't come to name new widgets.
    world.widgets = internal::Issued<internal::Widget>();
    world.roots_in_front.clear();
    world.windows.clear();
    world.mouse_target = nullptr;
}

XPWidgetID WidgetWithDescriptor(const std::string& descriptor) {
    // The match is exact, and the walk follows creation, so of several widgets with the same
    // descriptor the oldest is returned.
    for (const auto& [number, widget] : internal::TheWorld().widgets)
        if (widget.descriptor == descriptor) return reinterpret_cast<XPWidgetID>(number);
    return nullptr;
}

}  // namespace sim

void XPDestroyWidget(XPWidgetID inWidget, int inDestroyChildren) {
    LogAndContinue("XPDestroyWidget", [&] {
        if (!FindWidget(inWidget)) return;
        // The messages go out while the records are live, so handlers can still read properties
        // and geometry. Children that are kept get no xpMsg_Destroy. RemoveWidget looks the widget
        // up again, as a handler may already have destroyed it.
        if (inDestroyChildren)
            SendDestroy(inWidget, 0);
        else
            SendToWidget(inWidget, xpMsg_Destroy, 0, 0, false);
        RemoveWidget(inWidget, inDestroyChildren != 0);
    });
}

XPWidgetID XPCreateWidget(int inLeft, int inTop, int inRight, int inBottom, int inVisible,
                          const char* inDescriptor, int inIsRoot, XPWidgetID inContainer,
                          XPWidgetClass inClass) {
    return LogAndContinue("XPCreateWidget", [&] {
        return sim::internal::CreateWidget(inLeft, inTop, inRight, inBottom, inVisible != 0,
                                           inDescriptor, inIsRoot != 0, inContainer,
                                           sim::internal::StandardClass(inClass));
    });
}

XPWidgetID XPCreateCustomWidget(int inLeft, int inTop, int inRight, int inBottom, int inVisible,
                                const char* inDescriptor, int inIsRoot, XPWidgetID inContainer,
                                XPWidgetFunc_t inCallback) {
    return LogAndContinue("XPCreateCustomWidget", [&] {
        return sim::internal::CreateWidget(inLeft, inTop, inRight, inBottom, inVisible != 0,
                                           inDescriptor, inIsRoot != 0, inContainer, inCallback);
    });
}

int XPSendMessageToWidget(XPWidgetID inWidget, XPWidgetMessage inMessage, XPDispatchMode inMode,
                          intptr_t inParam1, intptr_t inParam2) {
    return LogAndContinue("XPSendMessageToWidget", [&] {
        return sim::internal::Dispatch(inWidget, inMessage, inMode, inParam1, inParam2);
    });
}

void XPShowWidget(XPWidgetID inWidget) {
    LogAndContinue("XPShowWidget", [&] {
        // Changes only this widget's own flag and sends no message. Descendants keep their flags,
        // and IsVisible works out the effect from the whole chain of parents.
        if (Widget* w = FindWidget(inWidget)) w->visible = true;
    });
}

void XPHideWidget(XPWidgetID inWidget) {
    LogAndContinue("XPHideWidget", [&] {
        if (Widget* w = FindWidget(inWidget)) w->visible = false;
    });
}

int XPIsWidgetVisible(XPWidgetID inWidget) {
    return LogAndContinue("XPIsWidgetVisible",
                          [&] { return sim::internal::IsVisible(inWidget) ? 1 : 0; });
}

void XPGetWidgetGeometry(XPWidgetID inWidget, int* outLeft, int* outTop, int* outRight,
                         int* outBottom) {
    LogAndContinue("XPGetWidgetGeometry", [&] {
        // An unknown widget reads as an empty box at 0/0 rather than leaving garbage.
        Widget none;
        const Widget* w = FindWidget(inWidget);
        if (!w) w = &none;
        if (outLeft) *outLeft = w->left;
        if (outTop) *outTop = w->top;
        if (outRight) *outRight = w->right;
        if (outBottom) *outBottom = w->bottom;
    });
}

void XPSetWidgetGeometry(XPWidgetID inWidget, int inLeft, int inTop, int inRight, int inBottom) {
    LogAndContinue("XPSetWidgetGeometry",
                   [&] { sim::internal::SetGeometry(inWidget, inLeft, inTop, inRight, inBottom); });
}

XPLMWindowID XPGetWidgetUnderlyingWindow(XPWidgetID inWidget) {
    return LogAndContinue("XPGetWidgetUnderlyingWindow", [&]() -> XPLMWindowID {
        // Any widget of a tree leads to the window of its root; a tree without a root gives null.
        const Widget* root = FindWidget(sim::internal::RootOf(inWidget));
        return root ? root->window : nullptr;
    });
}

void XPSetWidgetDescriptor(XPWidgetID inWidget, const char* inDescriptor) {
    LogAndContinue("XPSetWidgetDescriptor",
                   [&] { sim::internal::SetDescriptor(inWidget, inDescriptor); });
}

int XPGetWidgetDescriptor(XPWidgetID inWidget, char* outDescriptor, int inMaxDescLength) {
    return LogAndContinue("XPGetWidgetDescriptor", [&] {
        const Widget* w = FindWidget(inWidget);
        std::string_view text = w ? std::string_view(w->descriptor) : std::string_view();
        // A negative length counts as 0 and writes nothing. The result is the full length even
        // when the copy is cut: "Hello" with a length of 4 writes "Hel" and returns 5.
        sim::internal::CopyBounded(text, outDescriptor,
                                   static_cast<std::size_t>(std::max(inMaxDescLength, 0)));
        return static_cast<int>(text.size());
    });
}

void XPSetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty, intptr_t inValue) {
    LogAndContinue("XPSetWidgetProperty",
                   [&] { sim::internal::SetProperty(inWidget, inProperty, inValue); });
}

intptr_t XPGetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty, int* inExists) {
    return LogAndContinue("XPGetWidgetProperty", [&] {
        return sim::internal::GetProperty(inWidget, inProperty, inExists);
    });
}

void XPAddWidgetCallback(XPWidgetID inWidget, XPWidgetFunc_t inNewCallback) {
    LogAndContinue("XPAddWidgetCallback", [&] {
        Widget* w = FindWidget(inWidget);
        if (!w || !inNewCallback) return;
        // Added before it is called, so the callback is already first in line for messages sent
        // from inside that call. It is called directly, so the widget's other handlers don't hear
        // this xpMsg_Create.
        w->callbacks.push_back(inNewCallback);
        // As in the simulator's toolkit: the new callback hears xpMsg_Create with param1 1,
        // "added as a subclass".
        inNewCallback(xpMsg_Create, inWidget, 1, 0);
    });
}

int XPUSelectIfNeeded(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t /*inParam1*/,
                      intptr_t /*inParam2*/, int inEatClick) {
    return LogAndContinue("XPUSelectIfNeeded", [&] {
        if (inMessage != xpMsg_MouseDown) return 0;
        XPWidgetID root = sim::internal::RootOf(inWidget);
        // A click in the front root returns 0 and is left for the widget to handle. Only a click
        // that brings a root forward can be eaten, and only if inEatClick is set.
        if (!root || sim::internal::IsInFront(root)) return 0;
        sim::internal::BringToFront(root);
        return inEatClick ? 1 : 0;
    });
}
