// The standard widget classes: the main window (a draggable window with an optional close box),
// the button (push, check box and radio behaviour) and the caption, and the plain widget that
// other class ids get.
#include <algorithm>
#include <string>

#include "XPStandardWidgets.h"
#include "widgets.h"

namespace {

using sim::DrawCall;
using sim::internal::Contains;
using sim::internal::FindWidget;
using sim::internal::kCharHeight;
using sim::internal::kCharWidth;
using sim::internal::Widget;

// The close box: 12 by 12 pixels in the window's top-right corner, edges included.
constexpr int kCloseBoxSize = 12;
// The title's baseline below the window's top edge.
constexpr int kTitleDrop = 16;
// The gap between a radio button and its text.
constexpr int kTextGap = 4;

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kCharWidth; }

// The baseline of one line of text centred between a widget's top and bottom.
int CentredBaseline(const Widget& w) { return w.bottom + (w.top - w.bottom - kCharHeight) / 2; }

// The title is light on the window's dark title bar; all other text is black.
constexpr float kTitleColour[3] = {1.0f, 1.0f, 1.0f};
constexpr float kTextColour[3] = {0.0f, 0.0f, 0.0f};

void RecordText(const std::string& text, int x, int y, const float (&colour)[3] = kTextColour) {
    sim::internal::RecordString(x, y, text, colour);
}

const XPMouseState_t* MouseOf(std::intptr_t param1) {
    return reinterpret_cast<const XPMouseState_t*>(param1);
}

bool IsMouseMessage(XPWidgetMessage message) {
    return message == xpMsg_MouseDown || message == xpMsg_MouseDrag || message == xpMsg_MouseUp;
}

int PlainWidget(XPWidgetMessage, XPWidgetID, std::intptr_t, std::intptr_t) { return 0; }

int MainWindow(XPWidgetMessage message, XPWidgetID id, std::intptr_t param1, std::intptr_t) {
    Widget* w = FindWidget(id);
    if (!w) return 0;
    if (message == xpMsg_Draw) {
        DrawCall call = sim::internal::WidgetCall(DrawCall::kWindow, *w);
        call.style = sim::kMainWindowStyle;
        sim::internal::Record(call);
        RecordText(w->descriptor, w->left + (w->right - w->left - TextWidth(w->descriptor)) / 2,
                   w->top - kTitleDrop, kTitleColour);
        return 1;
    }
    if (!IsMouseMessage(message) || !param1) return 0;
    const XPMouseState_t& mouse = *MouseOf(param1);
    switch (message) {
        case xpMsg_MouseDown: {
            bool close_box =
                sim::internal::GetProperty(id, xpProperty_MainWindowHasCloseBoxes, nullptr) != 0 &&
                w->right - kCloseBoxSize <= mouse.x && mouse.x <= w->right &&
                w->top - kCloseBoxSize <= mouse.y && mouse.y <= w->top;
            if (close_box) {
                sim::internal::Dispatch(id, xpMessage_CloseButtonPushed, xpMode_UpChain,
                                        reinterpret_cast<std::intptr_t>(id), 0);
                return 1;
            }
            // Anywhere else the press raises the window and starts dragging it.
            sim::internal::BringToFront(sim::internal::RootOf(id));
            w->pressed = true;
            w->last_x = mouse.x;
            w->last_y = mouse.y;
            return 1;
        }
        case xpMsg_MouseDrag:
            if (w->pressed) {
                int dx = mouse.x - w->last_x;
                int dy = mouse.y - w->last_y;
                w->last_x = mouse.x;
                w->last_y = mouse.y;
                sim::internal::SetGeometry(id, w->left + dx, w->top + dy, w->right + dx,
                                           w->bottom + dy);
            }
            return 1;
        default:  // xpMsg_MouseUp
            w->pressed = false;
            return 1;
    }
}

int Button(XPWidgetMessage message, XPWidgetID id, std::intptr_t param1, std::intptr_t) {
    Widget* w = FindWidget(id);
    if (!w) return 0;
    std::intptr_t type = sim::internal::GetProperty(id, xpProperty_ButtonType, nullptr);
    std::intptr_t behaviour = sim::internal::GetProperty(id, xpProperty_ButtonBehavior, nullptr);
    std::intptr_t state = sim::internal::GetProperty(id, xpProperty_ButtonState, nullptr);
    if (message == xpMsg_Draw) {
        DrawCall call = sim::internal::WidgetCall(DrawCall::kButton, *w);
        call.style = static_cast<int>(type);
        call.value = static_cast<int>(state);
        call.lit = w->pressed ? 1 : 0;
        sim::internal::Record(call);
        int x = type == xpPushButton ? w->left + (w->right - w->left - TextWidth(w->descriptor)) / 2
                                     : w->right + kTextGap;
        RecordText(w->descriptor, x, CentredBaseline(*w));
        return 1;
    }
    if (!IsMouseMessage(message) || !param1) return 0;
    const XPMouseState_t& mouse = *MouseOf(param1);
    std::intptr_t self = reinterpret_cast<std::intptr_t>(id);
    switch (message) {
        case xpMsg_MouseDown:
            if (behaviour == xpButtonBehaviorCheckBox ||
                (behaviour == xpButtonBehaviorRadioButton && state != 1)) {
                // A check box flips; a radio button only turns on, and only a change is told.
                std::intptr_t next = behaviour == xpButtonBehaviorCheckBox && state != 0 ? 0 : 1;
                sim::internal::SetProperty(id, xpProperty_ButtonState, next);
                sim::internal::Dispatch(id, xpMsg_ButtonStateChanged, xpMode_UpChain, self, next);
            } else if (behaviour == xpButtonBehaviorPushButton) {
                w->pressed = true;
            }
            return 1;
        case xpMsg_MouseDrag: return 1;
        default: {  // xpMsg_MouseUp
            bool released_inside = w->pressed && Contains(*w, mouse.x, mouse.y);
            w->pressed = false;
            if (released_inside)
                sim::internal::Dispatch(id, xpMsg_PushButtonPressed, xpMode_UpChain, self, 0);
            return 1;
        }
    }
}

int Caption(XPWidgetMessage message, XPWidgetID id, std::intptr_t, std::intptr_t) {
    const Widget* w = FindWidget(id);
    if (!w || message != xpMsg_Draw) return 0;
    RecordText(w->descriptor, w->left, CentredBaseline(*w));
    return 1;
}

}  // namespace

namespace sim::internal {

XPWidgetFunc_t StandardClass(int widget_class) {
    switch (widget_class) {
        case xpWidgetClass_MainWindow: return MainWindow;
        case xpWidgetClass_Button: return Button;
        case xpWidgetClass_Caption: return Caption;
        default: return PlainWidget;
    }
}

}  // namespace sim::internal
