/*
 * Shows the stands of the served airport in a widget window and passes the user's choices to it.
 * Clicks reach WidgetCb, which calls the airport or Activate; changes made elsewhere come back
 * through UpdateUI, which refills the list when the airport's name changes. ui_selected_stand and
 * ui_arpt_icao record what the window shows, and list item 0 is "Automatic", so stand i is item i
 * + 1. The window is created once, on first need, and from then on hidden and shown. Screen
 * heights grow upwards, so a bottom edge is top minus height.
 */
#include "ulvaron_ui.h"

#include "ulvaron_ui_testing.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <string>

#include "XPLMDataAccess.h"
#include "XPLMDisplay.h"
#include "XPListBox.h"
#include "XPStandardWidgets.h"
#include "XPWidgets.h"
#include "airport.h"
#include "guard.h"
#include "log_msg.h"
#include "plane.h"
#include "ulvaron.h"

namespace {

// The place outlives hiding: RememberPlace stores it before the window goes, and PlaceAndShow
// corrects it against the screen before the window returns.
struct WidgetCtx {
    XPWidgetID widget = nullptr;
    int in_vr = 0;          // the window was last shown in VR placement
    int left = 0, top = 0;  // its place while hidden
    int width = 250, height = 450;
};

XPWidgetID ui_widget;
WidgetCtx ui_widget_ctx;
int ui_selected_stand = -1;  // the stand picked in the list, -1 for "Automatic"
std::string ui_arpt_icao;    // the airport whose stands the list shows

XPWidgetID activate_btn, move_btn, marshaller_btn, vdgs_btn;
XPWidgetID marshaller_label, vdgs_label, status_line, list_box;

int WidgetCb(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

// An airport that is loaded but INACTIVE counts as none here, so the window then offers "Activate"
// instead of stands.
bool AirportServed() { return arpt && arpt->state() > Airport::INACTIVE; }

// The list line of a stand: its kind of guidance and its name.
std::string StandLine(int idx) {
    auto [type, name] = arpt->GetStand(idx);
    char line[100];
    // OnStandPicked takes the name back out of this line by skipping two characters, "M A12"
    // giving "A12". Letter, space and name must keep this form. Names that do not fit into the 100
    // bytes are cut.
    std::snprintf(line, sizeof line, "%c %s", type == kMarshaller ? 'M' : 'V', name.c_str());
    return line;
}

// The item's text travels in the list box's descriptor, so it has to be set before the property
// that makes the request. Whatever the descriptor held before is lost.
void ListBoxRequest(int flag_property, const std::string& descriptor) {
    XPSetWidgetDescriptor(list_box, descriptor.c_str());
    XPSetWidgetProperty(list_box, flag_property, 1);
}

void SetStatus(const std::string& text) { XPSetWidgetDescriptor(status_line, text.c_str()); }

// Leaves activate_btn out, although "Move closer" covers part of the same place. Callers that show
// these controls hide that button themselves.
void ShowStandControls(bool show) {
    for (XPWidgetID w : {marshaller_label, vdgs_label, marshaller_btn, vdgs_btn, move_btn}) {
        if (show)
            XPShowWidget(w);
        else
            XPHideWidget(w);
    }
}

std::string AirportOrUnknown() { return ui_arpt_icao.empty() ? "unknown" : ui_arpt_icao; }

// Takes offsets from the window's top left corner, counted downwards. With the window at left 50
// and top 980, the offsets 5, 20, 80, 40 become left 55, top 960, right 130, bottom 940. The
// window must exist first, as it is the container.
XPWidgetID Child(int left, int top, int right, int bottom, const char* descriptor,
                 XPWidgetClass cls) {
    const int l = ui_widget_ctx.left, t = ui_widget_ctx.top;
    return XPCreateWidget(l + left, t - top, l + right, t - bottom, 1, descriptor, 0, ui_widget,
                          cls);
}

XPWidgetID PushButton(int left, int top, int right, int bottom, const char* descriptor) {
    XPWidgetID b = Child(left, top, right, bottom, descriptor, xpWidgetClass_Button);
    XPSetWidgetProperty(b, xpProperty_ButtonType, xpPushButton);
    XPSetWidgetProperty(b, xpProperty_ButtonBehavior, xpButtonBehaviorPushButton);
    XPAddWidgetCallback(b, WidgetCb);
    return b;
}

XPWidgetID RadioButton(int left, int top, int right, int bottom) {
    XPWidgetID b = Child(left, top, right, bottom, "", xpWidgetClass_Button);
    XPSetWidgetProperty(b, xpProperty_ButtonType, xpRadioButton);
    XPSetWidgetProperty(b, xpProperty_ButtonBehavior, xpButtonBehaviorRadioButton);
    XPAddWidgetCallback(b, WidgetCb);
    return b;
}

// Builds the window hidden, so PickStand can use its list without anything appearing on the
// screen; ToggleUI is what shows it.
void CreateWindow() {
    int left, top, right, bottom;
    XPLMGetScreenBoundsGlobal(&left, &top, &right, &bottom);
    ui_widget_ctx.left = left + 50;
    ui_widget_ctx.top = top - 100;
    const int l = ui_widget_ctx.left, t = ui_widget_ctx.top;

    ui_widget = XPCreateWidget(l, t, l + ui_widget_ctx.width, t - ui_widget_ctx.height, 0,
                               "Ulvaron v3.0.0", 1, nullptr, xpWidgetClass_MainWindow);
    ui_widget_ctx.widget = ui_widget;
    XPSetWidgetProperty(ui_widget, xpProperty_MainWindowHasCloseBoxes, 1);
    XPAddWidgetCallback(ui_widget, WidgetCb);

    activate_btn = PushButton(100, 40, 160, 60, "Activate");
    move_btn = PushButton(125, 40, 205, 60, "Move closer");
    // The captions as wide as "Marshaller" in the simulator's font, their radio buttons after.
    marshaller_label = Child(5, 20, 80, 40, "Marshaller", xpWidgetClass_Caption);
    marshaller_btn = RadioButton(85, 20, 105, 40);
    XPSetWidgetProperty(marshaller_btn, xpProperty_ButtonState, 1);
    vdgs_label = Child(5, 40, 80, 60, "VDGS", xpWidgetClass_Caption);
    vdgs_btn = RadioButton(85, 40, 105, 60);
    status_line = Child(5, 60, 225, 80, "", xpWidgetClass_Caption);
    // The list takes the window from 90 to 440 of its 450 units of height and starts with the
    // "Automatic" item alone.
    list_box = XPCreateListBox(l + 5, t - 90, l + 245, t - 440, 1, "Automatic", ui_widget);
}

void SetWindowGeometry() {
    XPSetWidgetGeometry(ui_widget, ui_widget_ctx.left, ui_widget_ctx.top,
                        ui_widget_ctx.left + ui_widget_ctx.width,
                        ui_widget_ctx.top - ui_widget_ctx.height);
}

void RememberPlace() {
    int right, bottom;
    XPGetWidgetGeometry(ui_widget, &ui_widget_ctx.left, &ui_widget_ctx.top, &right, &bottom);
}

// Shows the window at its remembered place, kept on the screen.
void PlaceAndShow() {
    int s_left, s_top, s_right, s_bottom;
    XPLMGetScreenBoundsGlobal(&s_left, &s_top, &s_right, &s_bottom);
    WidgetCtx& c = ui_widget_ctx;
    // On a screen 1920 wide a window left at 1800 would end at 2050, so it moves to 1920 - 250 -
    // 50 = 1620.
    if (c.left + c.width >= s_right) c.left = s_right - c.width - 50;
    if (s_left >= c.left) c.left = 20;
    // On a screen 1080 high a top of 400 would put the bottom at -50, so the top becomes 1080 -
    // 450 - 50 = 580.
    if (c.top - c.height <= s_bottom) c.top = s_top - c.height - 50;
    // On a lower screen the line above can give too small a top: 900 - 450 - 50 = 400 is less than
    // the height, and half the screen, 450, is used instead.
    if (c.top < c.height) c.top = s_top / 2;
    LogMsg("ShowWidget: s: (%d, %d) -> (%d, %d), w: (%d, %d) -> (%d,%d)", s_left, s_bottom, s_right,
           s_top, c.left, c.top, c.left + c.width, c.top - c.height);
    SetWindowGeometry();
    XPShowWidget(ui_widget);
}

// Reads the stand's name from the list box's descriptor, so the picked item's text must be there
// before the message arrives. Item 0 turns into -1, which is also what the airport takes for
// automatic choice.
void OnStandPicked(int current_item) {
    ui_selected_stand = current_item;
    assert(ui_selected_stand >= 0);
    ui_selected_stand -= 1;
    if (ui_selected_stand == -1) {
        ShowStandControls(false);
        SetStatus("Automatic @ " + AirportOrUnknown());
        if (AirportServed()) arpt->SetSelectedStand(-1);
        return;
    }

    char descriptor[100] = {};
    XPGetWidgetDescriptor(list_box, descriptor, sizeof descriptor);
    // The line is "<type letter> <name>"; a shorter text names no stand.
    std::string text = descriptor;
    std::string name = text.size() > 2 ? text.substr(2) : std::string();
    LogMsg("selected ramp is '%s'", name.c_str());
    SetStatus(name + " @ " + AirportOrUnknown());
    ShowStandControls(true);
    XPHideWidget(activate_btn);

    if (AirportServed()) {
        // The stand is selected before the type is asked for, so that the radio buttons show the
        // guidance of the new stand and not of the one before.
        arpt->SetSelectedStand(ui_selected_stand);
        int type = arpt->GetDgsType();
        XPSetWidgetProperty(marshaller_btn, xpProperty_ButtonState, 0);
        XPSetWidgetProperty(vdgs_btn, xpProperty_ButtonState, 0);
        XPSetWidgetProperty(type != kMarshaller ? vdgs_btn : marshaller_btn, xpProperty_ButtonState,
                            1);
    }
}

int ListProperty(XPWidgetPropertyID property) {
    return static_cast<int>(XPGetWidgetProperty(list_box, property, nullptr));
}

// Scrolls the list so that `item` is among its visible rows.
void ScrollToItem(int item) {
    const int max = ListProperty(listbox_scroll_max);
    const int rows = ListProperty(listbox_visible_rows);
    const int first = max - ListProperty(listbox_slider_position);  // the top row's item
    if (item < first)
        XPSetWidgetProperty(list_box, listbox_slider_position, max - item);
    else if (item >= first + rows)
        XPSetWidgetProperty(list_box, listbox_slider_position, max - item + rows - 1);
}

// The two radio buttons know nothing of each other, so the other one is cleared here by hand.
void OnRadioChanged(XPWidgetID widget) {
    int dgs_type = -1;
    if (widget == marshaller_btn) {
        XPSetWidgetProperty(vdgs_btn, xpProperty_ButtonState, 0);
        dgs_type = kMarshaller;
    } else if (widget == vdgs_btn) {
        XPSetWidgetProperty(marshaller_btn, xpProperty_ButtonState, 0);
        dgs_type = kVDGS;
    }
    assert(dgs_type != -1);
    // Repeats the assertion's test because a build with NDEBUG drops the assertion. Without a
    // served airport just the buttons change.
    if (dgs_type == -1 || !AirportServed()) return;

    arpt->SetDgsType(dgs_type);
    int current = static_cast<int>(XPGetWidgetProperty(list_box, listbox_current_item, nullptr));
    // The type letter is part of the line's text, so the line is deleted and inserted again, after
    // SetDgsType so that StandLine reads the changed stand. Item 0, "Automatic", has no letter and
    // stays.
    if (current >= 1) {
        XPSetWidgetProperty(list_box, listbox_delete_item, 1);
        ListBoxRequest(listbox_insert_item, StandLine(current - 1));
    }
}

// Attached to the window and its buttons; 1 marks a message as handled and 0 lets it go on to
// others.
int WidgetCb(XPWidgetMessage message, XPWidgetID widget, intptr_t, intptr_t) {
    return Guarded(0, [&] {
        if (message == xpMessage_CloseButtonPushed) {
            // The place is read before hiding. The window is kept for the next ToggleUI, not
            // destroyed.
            RememberPlace();
            XPHideWidget(ui_widget);
            return 1;
        }
        if (message == xpMsg_PushButtonPressed) {
            if (widget == activate_btn) {
                // Stricter than the activate command, which also loads an airport with the beacon
                // off and leaves it INACTIVE.
                if (plane.BeaconState() && on_ground)
                    Activate();
                else
                    SetStatus("Beacon off or not on ground");
            } else if (widget == move_btn) {
                if (AirportServed()) arpt->DgsMoveCloser();
            }
            return 1;
        }
        if (message == xpMsg_ButtonStateChanged) {
            OnRadioChanged(widget);
            return 1;
        }
        if (message == listbox_item_selected_msg) {
            OnStandPicked(
                static_cast<int>(XPGetWidgetProperty(list_box, listbox_current_item, nullptr)));
            return 1;
        }
        return 0;
    });
}

}  // namespace

// Picks a stand as if its line had been clicked, so window and airport change along the same path.
// `stand` is -1 for "Automatic"; false means that no airport is served or that the list has no
// such item.
bool PickStand(int stand) {
    if (!AirportServed()) return false;
    if (!ui_widget) CreateWindow();
    UpdateUI(false);  // the list holds this airport's stands, shown or not
    const int item = stand + 1;
    // The property holds a pointer to the list box's own record, which is borrowed here and not to
    // be freed.
    const auto* items = reinterpret_cast<const XPListBoxData_t*>(
        XPGetWidgetProperty(list_box, listbox_data, nullptr));
    if (!items || item < 0 || item >= static_cast<int>(items->item_texts.size())) return false;
    // What the list box does on a click: the item current, its text the descriptor, the message.
    XPSetWidgetProperty(list_box, listbox_current_item, item);
    ScrollToItem(item);
    // Has to follow UpdateUI, which uses the same descriptor to fill the list, and come before the
    // message, whose handler reads the name from it.
    XPSetWidgetDescriptor(list_box, items->item_texts[static_cast<std::size_t>(item)].c_str());
    // The list box has no WidgetCb of its own; sending the message up the chain takes it to the
    // window, which has.
    XPSendMessageToWidget(list_box, listbox_item_selected_msg, xpMode_UpChain,
                          reinterpret_cast<intptr_t>(list_box), item);
    return true;
}

bool StepStand(int step) {
    if (!AirportServed()) return false;
    const int items = arpt->nstands() + 1;  // "Automatic", then the stands
    // Counts in list items and wraps at both ends; adding items keeps the remainder from being
    // negative. With 3 stands, a step of -1 from "Automatic" gives -1, then 3, which is stand 2; a
    // step of 1 from stand 2 gives 4, then 0, which is "Automatic".
    const int item = ((arpt->selected_stand() + 1 + step) % items + items) % items;
    return PickStand(item - 1);
}

void ToggleUI() {
    LogMsg("toggle_ui called");
    if (!ui_widget) CreateWindow();
    if (XPIsWidgetVisible(ui_widget)) {
        RememberPlace();
        XPHideWidget(ui_widget);
        return;
    }
    // Updates made with only_if_visible were skipped while the window was hidden, so its content
    // is brought up to date before it shows.
    UpdateUI(false);
    if (XPIsWidgetVisible(ui_widget)) return;
    PlaceAndShow();

    XPLMWindowID window = XPGetWidgetUnderlyingWindow(ui_widget);
    if (XPLMGetDatai(vr_enabled_dr)) {
        LogMsg("VR mode detected");
        XPLMSetWindowPositioningMode(window, xplm_WindowVR, -1);
        ui_widget_ctx.in_vr = 1;
    } else if (ui_widget_ctx.in_vr) {
        LogMsg("widget now out of VR, map at (%d,%d)", ui_widget_ctx.left, ui_widget_ctx.top);
        XPLMSetWindowPositioningMode(window, xplm_WindowPositionFree, -1);
        SetWindowGeometry();
        ui_widget_ctx.in_vr = 0;
    }
}

// Callers pass true after a change that matters just to a window in view, and false when the list
// must be right even while hidden.
void UpdateUI(bool only_if_visible) {
    if (!ui_widget || (only_if_visible && !XPIsWidgetVisible(ui_widget))) {
        LogMsg("update_ui: widget is not visible");
        return;
    }
    LogMsg("update_ui started");

    if (!AirportServed()) {
        ui_selected_stand = -1;
        XPSetWidgetProperty(list_box, listbox_clear, 1);
        // Forgetting the name makes the list refill when an airport is served again, even if it is
        // the same one.
        ui_arpt_icao.clear();
        ShowStandControls(false);
        XPShowWidget(activate_btn);
        SetStatus("");
        return;
    }

    // The list is rebuilt only for another airport, so a refresh for the same one keeps the picked
    // stand and the scroll position.
    if (arpt->name() != ui_arpt_icao) {
        ui_arpt_icao = arpt->name();
        LogMsg("airport changed to %s", ui_arpt_icao.c_str());
        XPHideWidget(activate_btn);
        LogMsg("load ramps");
        // Reset because an index into the old airport's stands means nothing in the new list, and
        // GetStand below must not be called with it.
        ui_selected_stand = -1;
        ListBoxRequest(listbox_add_items_with_clear, "Automatic");
        for (int i = 0; i < arpt->nstands(); ++i) ListBoxRequest(listbox_add_item, StandLine(i));
    }

    if (ui_selected_stand == -1) {
        XPHideWidget(activate_btn);
        ShowStandControls(false);
        SetStatus("Automatic @ " + ui_arpt_icao);
        return;
    }

    ShowStandControls(true);
    XPHideWidget(activate_btn);
    // Read anew from the airport, so the buttons follow a type that was changed by command and not
    // in this window.
    auto [type, name] = arpt->GetStand(ui_selected_stand);
    XPSetWidgetProperty(marshaller_btn, xpProperty_ButtonState, type == kMarshaller ? 1 : 0);
    XPSetWidgetProperty(vdgs_btn, xpProperty_ButtonState, type == kVDGS ? 1 : 0);
    SetStatus(name + " @ " + ui_arpt_icao);
}

void DestroyUI() {
    // The 1 destroys the child widgets along with the window.
    if (ui_widget) XPDestroyWidget(ui_widget, 1);  // the list box frees its record
    ForgetWindowForTest();
}

// Only forgets the window and destroys nothing. The child handles keep their old values, but
// CreateWindow sets each of them again, and a null ui_widget makes ToggleUI and PickStand call it
// first.
void ForgetWindowForTest() {
    ui_widget = nullptr;
    ui_widget_ctx = WidgetCtx{};
    ui_selected_stand = -1;
    ui_arpt_icao.clear();
}
