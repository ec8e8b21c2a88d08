// The mouse: the widget under a point, and the press, drag, release and wheel that reach it.
#include "widgets.h"

namespace {

using sim::internal::FindWidget;
using sim::internal::TheWorld;
using sim::internal::Widget;

// The deepest visible widget at the point, starting from `id`, which holds it.
XPWidgetID DeepestAt(XPWidgetID id, int x, int y) {
    const Widget* w = FindWidget(id);
    if (!w) return nullptr;
    // Walks from the last child to the first, so where siblings overlap the later one wins. The
    // search commits to that child and never returns to its siblings, and a child reaching outside
    // its parent is not found there.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Widget* child = FindWidget(*it);
        if (child && child->visible && sim::internal::Contains(*child, x, y))
            return DeepestAt(*it, x, y);
    }
    return id;
}

int Send(XPWidgetID id, XPWidgetMessage message, XPDispatchMode mode, XPMouseState_t mouse) {
    // The receiver gets the address of this by-value parameter, which is valid only until Dispatch
    // returns.
    return sim::internal::Dispatch(id, message, mode, reinterpret_cast<std::intptr_t>(&mouse), 0);
}

// Sends a drag or release to the widget that holds the press.
bool SendToPressed(XPWidgetMessage message, int x, int y) {
    auto& world = TheWorld();
    world.mouse_x = x;
    world.mouse_y = y;
    XPWidgetID target = world.mouse_target;
    // The target is read first and cleared before the release is sent, so a handler that starts a
    // new press keeps the new target.
    if (message == xpMsg_MouseUp) world.mouse_target = nullptr;
    return target && Send(target, message, xpMode_Direct, {x, y, 0, 0}) != 0;
}

}  // namespace

namespace sim {

XPWidgetID WidgetAt(int x, int y) {
    // The first visible root in this order that holds the point wins; a hidden one lets the point
    // through to the next.
    for (XPWidgetID root : internal::TheWorld().roots_in_front) {
        const Widget* w = internal::FindWidget(root);
        if (w && w->visible && internal::Contains(*w, x, y)) return DeepestAt(root, x, y);
    }
    return nullptr;
}

bool MouseDown(int x, int y) {
    auto& world = internal::TheWorld();
    world.mouse_x = x;
    world.mouse_y = y;
    XPWidgetID under = WidgetAt(x, y);
    // Set before the message goes out and kept if no widget takes the press, so the widget under
    // the point still gets the drags and the release.
    world.mouse_target = under;
    XPMouseState_t mouse{x, y, 0, 0};
    XPWidgetID taker =
        internal::SendUpChain(under, xpMsg_MouseDown, reinterpret_cast<std::intptr_t>(&mouse), 0);
    if (taker) world.mouse_target = taker;
    return taker != nullptr;
}

bool MouseDrag(int x, int y) { return SendToPressed(xpMsg_MouseDrag, x, y); }

bool MouseUp(int x, int y) { return SendToPressed(xpMsg_MouseUp, x, y); }

bool MouseWheel(int x, int y, int clicks) {
    auto& world = internal::TheWorld();
    world.mouse_x = x;
    world.mouse_y = y;
    XPWidgetID under = WidgetAt(x, y);
    // The wheel goes to the widget under the point and up its parents, whatever widget holds a
    // press.
    return under && Send(under, xpMsg_MouseWheel, xpMode_UpChain, {x, y, 0, clicks}) != 0;
}

bool Click(int x, int y) {
    // Two separate statements, so that the release is sent even when the press was taken and no
    // target stays behind.
    bool pressed = MouseDown(x, y);
    bool released = MouseUp(x, y);
    return pressed || released;
}

}  // namespace sim
