// The control window, driven through the substitute widget toolkit as a pilot's mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "XPListBox.h"
#include "XPStandardWidgets.h"
#include "XPWidgets.h"
#include "airport.h"
#include "airport_testing.h"
#include "plane.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"
#include "ulvaron_ui.h"
#include "ulvaron_ui_testing.h"

namespace {

using T = AirportTestAccess;

// Drives the window through the toolkit's own clicks and properties, with one airport in the
// global `arpt`. The finders below search sim::Widgets() anew at each call, so no widget id is
// kept between calls, and they find the window's parts only after a test has called ToggleUI.
class ControlWindow : public LinkedPluginTest {
  protected:
    void SetUp() override {
        LinkedPluginTest::SetUp();  // a fresh toolkit: the window is made anew at the first toggle
        ForgetWindowForTest();
        sim::SetScreenBounds(0, 768, 1024, 0);
        UseTestAirport();  // A1 a VDGS, B1 a marshaller
        // Drops the lines logged by the set-up, so that the first line a test reads comes from its
        // own first call.
        TakeLog();
    }
    // Undoes SetUp from the top down: the airport and the widgets go while the plugin's state
    // still stands, and the base class releases that last.
    void TearDown() override {
        arpt.reset();
        sim::DestroyWidgets();  // the list box frees its record
        ForgetWindowForTest();
        LinkedPluginTest::TearDown();
    }

    // The `nth` (from 0) widget whose text is exactly `descriptor`, in the toolkit's order;
    // nullptr if there are too few. `nth` counts down on a match only, as && skips the decrement
    // for other texts.
    static XPWidgetID Find(const std::string& descriptor, int nth = 0) {
        for (XPWidgetID w : sim::Widgets()) {
            char text[256] = {};
            XPGetWidgetDescriptor(w, text, sizeof text);
            if (descriptor == text && nth-- == 0) return w;
        }
        return nullptr;
    }
    static XPWidgetID Window() { return Find("Ulvaron v3.0.0"); }
    // Known by its data property, since a list box has no fixed text to search for.
    static XPWidgetID ListBox() {
        for (XPWidgetID w : sim::Widgets()) {
            int exists = 0;
            XPGetWidgetProperty(w, listbox_data, &exists);
            if (exists) return w;
        }
        return nullptr;
    }
    // The radio buttons: the marshaller's is the first button without text, the VDGS's the second.
    static XPWidgetID Radio(int nth) {
        // Counts only buttons with an empty text, so a captioned button such as "Activate" does
        // not shift the numbering. Only emptiness matters, so a short buffer does.
        int seen = 0;
        for (XPWidgetID w : sim::Widgets()) {
            char text[8] = {};
            XPGetWidgetDescriptor(w, text, sizeof text);
            int exists = 0;
            XPGetWidgetProperty(w, xpProperty_ButtonType, &exists);
            if (exists && text[0] == '\0' && seen++ == nth) return w;
        }
        return nullptr;
    }
    static int State(XPWidgetID w) {
        return int(XPGetWidgetProperty(w, xpProperty_ButtonState, nullptr));
    }
    static std::string Text(XPWidgetID w) {
        char text[256] = {};
        XPGetWidgetDescriptor(w, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Items() {
        // The property holds a pointer to the list box's own record, read here directly. Without a
        // record the result is empty, just as for a list with no lines.
        auto* data = reinterpret_cast<XPListBoxData_t*>(
            XPGetWidgetProperty(ListBox(), listbox_data, nullptr));
        return data ? data->item_texts : std::vector<std::string>{};
    }
    // Left, top, right, bottom, with y growing upwards: {50, 668, 300, 218} is 250 wide and 450
    // high.
    static std::vector<int> Geometry(XPWidgetID w) {
        int l, t, r, b;
        XPGetWidgetGeometry(w, &l, &t, &r, &b);
        return {l, t, r, b};
    }
    // Clicks the centre of a widget.
    static void ClickOn(XPWidgetID w) {
        auto g = Geometry(w);
        sim::Click((g[0] + g[2]) / 2, (g[1] + g[3]) / 2);
    }
    // Clicks row `row` of the list.
    static void ClickRow(int row) {
        // Rows are 12 pixels high and counted from the top of what is shown, not from the first
        // item: row 3 is clicked 42 pixels below the top edge, in its middle. In a scrolled list
        // the caller subtracts the first line shown.
        auto g = Geometry(ListBox());
        sim::Click(g[0] + 40, g[1] - 12 * row - 6);
    }
    // Which of the window's controls are visible, by name.
    static std::string Visible() {
        std::string out;
        // The names come out in this fixed order, whatever the order of the widgets. The first
        // radio button speaks for both.
        for (auto [name, w] :
             std::vector<std::pair<const char*, XPWidgetID>>{{"activate", Find("Activate")},
                                                             {"move", Find("Move closer")},
                                                             {"marshaller", Find("Marshaller")},
                                                             {"vdgs", Find("VDGS")},
                                                             {"radios", Radio(0)}})
            if (XPIsWidgetVisible(w)) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }

    // Needs the test airport from SetUp in the table. The log is emptied again, so that the
    // loading does not show in a test's log.
    void ServeAirport() {
        arpt = Airport::LoadAirport("XTST");
        arpt->ResetState(Airport::ACTIVE);
        TakeLog();
    }
};

TEST_F(ControlWindow, TogglesAndKeepsItsPlace) {
    ToggleUI();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(XPIsWidgetVisible(Window()));
    // The default place: 50 from the left edge and 100 below the screen's top of 768.
    EXPECT_EQ(Geometry(Window()), (std::vector<int>{50, 668, 300, 218}));
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(log.front(), "toggle_ui called");
    EXPECT_EQ(log.back(), "ShowWidget: s: (0, 0) -> (1024, 768), w: (50, 668) -> (300,218)");

    XPSetWidgetGeometry(Window(), 100, 600, 350, 150);  // the pilot moves it
    ToggleUI();
    EXPECT_FALSE(XPIsWidgetVisible(Window()));
    ToggleUI();
    EXPECT_TRUE(XPIsWidgetVisible(Window()));
    EXPECT_EQ(Geometry(Window()), (std::vector<int>{100, 600, 350, 150}));

    ClickOn(Window());  // nothing happens in the body
    auto g = Geometry(Window());
    sim::Click(g[2] - 6, g[1] - 6);  // the close box hides it and remembers the place
    EXPECT_FALSE(XPIsWidgetVisible(Window()));
    ToggleUI();
    EXPECT_EQ(Geometry(Window()), (std::vector<int>{100, 600, 350, 150}));
}

// A window 250 wide at 800 would end at 1050, past the 1024 edge, and comes back to 724. One with
// its top at 400 would end at -50 and is raised; on the low screen its bottom still hangs out at
// -66, but the top is in view.
TEST_F(ControlWindow, StaysOnTheScreen) {
    struct {
        const char* what;
        int screen_top;
        int left, top;
        std::vector<int> shown;
    } cases[] = {
        {"against the right edge", 768, 800, 600, {724, 600, 974, 150}},
        {"against the left edge", 768, 0, 600, {20, 600, 270, 150}},
        {"below the bottom", 1080, 100, 400, {100, 580, 350, 130}},
        {"below the bottom of a low screen", 768, 100, 400, {100, 384, 350, -66}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SetScreenBounds(0, c.screen_top, 1024, 0);
        // The first case has no window yet and later ones find it hidden; either way it must be
        // shown before it is moved, as hiding it is what records the place.
        if (!Window() || !XPIsWidgetVisible(Window())) ToggleUI();
        XPSetWidgetGeometry(Window(), c.left, c.top, c.left + 250, c.top - 450);
        ToggleUI();  // hides, remembering the place
        ToggleUI();
        EXPECT_EQ(Geometry(Window()), c.shown);
        ToggleUI();
    }
}

// The VR setting changes while the window is hidden, and the same underlying window takes the new
// mode when shown again.
TEST_F(ControlWindow, GoesIntoVrAndBackOut) {
    sim::SetInt("sim/graphics/VR/enabled", 1);
    ToggleUI();
    XPLMWindowID window = XPGetWidgetUnderlyingWindow(Window());
    EXPECT_EQ(sim::WindowPositioningMode(window), xplm_WindowVR);
    EXPECT_EQ(TakeLog().back(), "VR mode detected");
    ToggleUI();
    sim::SetInt("sim/graphics/VR/enabled", 0);
    ToggleUI();
    EXPECT_EQ(sim::WindowPositioningMode(window), xplm_WindowPositionFree);
    EXPECT_EQ(TakeLog().back(), "widget now out of VR, map at (50,668)");
}

TEST_F(ControlWindow, ListsTheServedAirportsStands) {
    ServeAirport();
    ToggleUI();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Automatic", "V A1", "M B1"}));
    EXPECT_EQ(XPGetWidgetProperty(ListBox(), listbox_current_item, nullptr), 0);
    EXPECT_EQ(Visible(), "");
    std::vector<std::string> status;
    // Collects every such text instead of finding one, so a second, stale status line would fail
    // the test too.
    for (XPWidgetID w : sim::Widgets())
        if (Text(w).ends_with("@ XTST")) status.push_back(Text(w));
    EXPECT_EQ(status, std::vector<std::string>{"Automatic @ XTST"});

    arpt.reset();  // taking off: the next refresh empties the list and offers activation
    UpdateUI(true);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(Visible(), "activate");
}

// Row 0 is Automatic, so row n picks stand n - 1: row 1 gives stand 0 and row 0 gives -1.
TEST_F(ControlWindow, PickingAStandAndItsKindOfGuidance) {
    ServeAirport();
    ToggleUI();
    ClickRow(1);
    EXPECT_EQ(T::selected_stand(*arpt), 0);
    EXPECT_EQ(Visible(), "move marshaller vdgs radios");
    EXPECT_EQ(State(Radio(0)), 0);
    EXPECT_EQ(State(Radio(1)), 1);
    std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "selected ramp is 'A1'"), log.end());
    EXPECT_NE(Find("A1 @ XTST"), nullptr);

    now = 10;
    arpt->StateMachine();  // the picked stand becomes the served one
    ClickOn(Radio(0));
    EXPECT_EQ(State(Radio(0)), 1);
    EXPECT_EQ(State(Radio(1)), 0);
    EXPECT_EQ(arpt->stand(0).dgs_type(), kMarshaller);
    // The list must follow the radio button: A1's letter turns from V to M, and B1's line stays as
    // it was.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Automatic", "M A1", "M B1"}));

    ClickOn(Find("Move closer"));
    EXPECT_TRUE(T::user_cfg_changed(*arpt));

    ClickRow(0);
    EXPECT_EQ(T::selected_stand(*arpt), -1);
    EXPECT_EQ(Visible(), "");
    EXPECT_NE(Find("Automatic @ XTST"), nullptr);
}

TEST_F(ControlWindow, AStandPickedFromTheCockpitIsScrolledIntoTheList) {
    std::string apt = "I\n1100 Version\n\n1 0 0 0 XMNY Many Stands\n54 118100 TWR\n";
    for (int i = 0; i < 40; ++i) {
        char line[64];
        // Four decimals keep the 0.0005 degree steps apart; with fewer, neighbouring stands would
        // share a longitude.
        std::snprintf(line, sizeof line, "1300 50.0 %.4f 0.0 gate jets S%02d\n", 8.0 + i * 0.0005,
                      i);
        apt += line;
    }
    Airports(apt);
    arpt = Airport::LoadAirport("XMNY");
    arpt->ResetState(Airport::ACTIVE);
    ToggleUI();
    const int rows = int(XPGetWidgetProperty(ListBox(), listbox_visible_rows, nullptr));
    ASSERT_LT(rows, 36);
    for (int stand : {34, 0, 39, -1}) {
        SCOPED_TRACE(stand);
        ASSERT_TRUE(PickStand(stand));
        EXPECT_EQ(T::selected_stand(*arpt), stand);
        const int max = int(XPGetWidgetProperty(ListBox(), listbox_scroll_max, nullptr));
        const int first =
            max - int(XPGetWidgetProperty(ListBox(), listbox_slider_position, nullptr));
        EXPECT_LE(first, stand + 1);
        EXPECT_LT(stand + 1, first + rows);
        ClickRow(stand + 1 - first);  // the line shown there is the stand's
        EXPECT_EQ(T::selected_stand(*arpt), stand);
    }
}

TEST_F(ControlWindow, ActivateNeedsTheBeaconAndTheGround) {
    ToggleUI();
    EXPECT_EQ(Visible(), "activate");
    sim::SetInt("sim/cockpit2/switches/beacon_on", 0);
    plane.ResetBeacon();
    // On the ground, so the beacon alone is the reason for the refusal; the message names both.
    on_ground = 1;
    ClickOn(Find("Activate"));
    EXPECT_NE(Find("Beacon off or not on ground"), nullptr);
    EXPECT_EQ(arpt, nullptr);
}

// The window is never toggled on here, and the whole log is compared, so a hidden refresh may log
// this one line and nothing more.
TEST_F(ControlWindow, RefreshesOnlyWhileShown) {
    ServeAirport();
    UpdateUI(true);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"update_ui: widget is not visible"});
}

}  // namespace
