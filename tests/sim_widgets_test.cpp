// The substitute host's widget toolkit: settings and their messages, dispatch, visibility,
// geometry, the standard classes under the mouse, custom widgets, window order, scroll bar
// metrics, drawing, the screen and the mouse position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "XPLMDisplay.h"
#include "XPLMGraphics.h"
#include "XPStandardWidgets.h"
#include "XPUIGraphics.h"
#include "XPWidgetUtils.h"
#include "XPWidgets.h"
#include "sim_host.h"

namespace {

// What one widget function heard.
struct Heard {
    char who;
    XPWidgetMessage message;
    XPWidgetID widget;
    std::intptr_t p1, p2;
    XPMouseState_t mouse;  // a copy of *p1 for the mouse messages, else zeros
};

std::vector<Heard> heard;
std::map<char, std::set<int>> takes;  // the messages each listener returns 1 for

bool IsMouse(XPWidgetMessage m) {
    return m == xpMsg_MouseDown || m == xpMsg_MouseDrag || m == xpMsg_MouseUp ||
           m == xpMsg_MouseWheel;
}

// A widget function (callback or class) that records what it hears.
template <char Who>
int Listener(XPWidgetMessage message, XPWidgetID widget, intptr_t p1, intptr_t p2) {
    XPMouseState_t mouse{};
    if (IsMouse(message) && p1) mouse = *reinterpret_cast<XPMouseState_t*>(p1);
    heard.push_back({Who, message, widget, p1, p2, mouse});
    return takes[Who].count(message) ? 1 : 0;
}

// Who heard `message`, in order.
std::string Trail(XPWidgetMessage message) {
    std::string who;
    for (const Heard& h : heard)
        if (h.message == message) who += h.who;
    return who;
}

std::vector<Heard> HeardOf(XPWidgetMessage message) {
    std::vector<Heard> found;
    for (const Heard& h : heard)
        if (h.message == message) found.push_back(h);
    return found;
}

intptr_t Id(XPWidgetID w) { return reinterpret_cast<intptr_t>(w); }

constexpr XPWidgetMessage kUserMessage = xpMsg_UserStart + 7;

// Every test starts from a fresh world and leaves one behind for the next.
class Toolkit : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::ResetWorld();
        heard.clear();
        takes.clear();
    }
    void TearDown() override { sim::ResetWorld(); }

    static XPWidgetID Root(int l, int t, int r, int b, const char* text = "window") {
        return XPCreateWidget(l, t, r, b, 1, text, 1, nullptr, xpWidgetClass_MainWindow);
    }
    static XPWidgetID Child(XPWidgetID parent, int l, int t, int r, int b, XPWidgetClass cls = 0) {
        return XPCreateWidget(l, t, r, b, 1, "", 0, parent, cls);
    }
};

// --- Settings reach the widget before the setting call returns -------------------------

// A class function that writes what it sees at each setting: the stored value and the
// descriptor at that moment, as a list box acting on a flag does.
std::vector<std::string> seen;
int Observer(XPWidgetMessage message, XPWidgetID widget, intptr_t p1, intptr_t p2) {
    char text[64];
    XPGetWidgetDescriptor(widget, text, sizeof text);
    if (message == xpMsg_DescriptorChanged) seen.push_back(std::string("D ") + text);
    if (message == xpMsg_PropertyChanged) {
        int exists = 0;
        intptr_t stored = XPGetWidgetProperty(widget, static_cast<int>(p1), &exists);
        seen.push_back("P " + std::to_string(p1) + "=" + std::to_string(p2) + " stored " +
                       std::to_string(stored) + "/" + std::to_string(exists) + " " + text);
    }
    return 0;
}

using SimWidgetSettings = Toolkit;

TEST_F(SimWidgetSettings, EachSettingIsHeardWithItsNewValueBeforeTheCallReturns) {
    seen.clear();
    XPWidgetID root = Root(0, 500, 300, 100);
    XPWidgetID list = XPCreateCustomWidget(5, 490, 295, 110, 1, "first", 0, root, Observer);
    XPSetWidgetDescriptor(list, "Automatic");
    XPSetWidgetProperty(list, 1901, 1);
    seen.push_back("between");
    XPSetWidgetDescriptor(list, "V A1");
    XPSetWidgetProperty(list, 1901, 1);
    XPSetWidgetProperty(list, 1900, -3);
    EXPECT_EQ(seen, (std::vector<std::string>{"D Automatic", "P 1901=1 stored 1/1 Automatic",
                                              "between", "D V A1", "P 1901=1 stored 1/1 V A1",
                                              "P 1900=-3 stored -3/1 V A1"}));
}

TEST_F(SimWidgetSettings, PropertiesNeverSetReadAsZeroAndAbsent) {
    XPWidgetID w = Root(0, 100, 100, 0);
    int exists = -1;
    EXPECT_EQ(XPGetWidgetProperty(w, xpProperty_ButtonState, &exists), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(XPGetWidgetProperty(w, xpProperty_ButtonState, nullptr), 0);
    XPSetWidgetProperty(w, xpProperty_UserStart, INTPTR_MIN);  // a pointer-sized value
    EXPECT_EQ(XPGetWidgetProperty(w, xpProperty_UserStart, &exists), INTPTR_MIN);
    EXPECT_EQ(exists, 1);
    XPSetWidgetProperty(w, xpProperty_UserStart, 0);  // set to 0 still exists
    EXPECT_EQ(XPGetWidgetProperty(w, xpProperty_UserStart, &exists), 0);
    EXPECT_EQ(exists, 1);
}

TEST_F(SimWidgetSettings, DescriptorReadsCutToTheBufferAndReturnTheFullLength) {
    struct Case {
        int size;
        const char* text;  // what the buffer holds afterwards
    };
    const Case cases[] = {{100, "Automatic"}, {10, "Automatic"}, {9, "Automati"},
                          {4, "Aut"},         {1, ""},           {0, "untouched"},
                          {-5, "untouched"}};
    XPWidgetID w = Root(0, 100, 100, 0, "Automatic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[100] = "untouched";
        EXPECT_EQ(XPGetWidgetDescriptor(w, buffer, c.size), 9);
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_EQ(XPGetWidgetDescriptor(w, nullptr, 0), 9);
    XPSetWidgetDescriptor(w, nullptr);
    EXPECT_EQ(XPGetWidgetDescriptor(w, nullptr, 0), 0);
    EXPECT_EQ(XPGetWidgetDescriptor(Root(0, 1, 1, 0, nullptr), nullptr, 0), 0);
}

// --- Dispatch: callbacks, class, modes -------------------------------------------------

using SimWidgetDispatch = Toolkit;

TEST_F(SimWidgetDispatch, ACustomWidgetsClassHearsCreateFirstAndAnAddedCallbackAsASubclass) {
    XPWidgetID w = XPCreateCustomWidget(0, 10, 10, 0, 1, "", 1, nullptr, Listener<'C'>);
    XPAddWidgetCallback(w, Listener<'A'>);
    ASSERT_EQ(HeardOf(xpMsg_Create).size(), 2u);
    EXPECT_EQ(Trail(xpMsg_Create), "CA");
    EXPECT_EQ(heard[0].widget, w);
    EXPECT_EQ(heard[0].p1, 0);  // created
    EXPECT_EQ(heard[1].p1, 1);  // added as a subclass
}

// A widget with class C and the callbacks A then B added: the chain is B, A, C.
TEST_F(SimWidgetDispatch, DirectModesRunTheLatestCallbackFirstAndTheClassLast) {
    struct Case {
        XPDispatchMode mode;
        std::set<char> takers;
        std::string trail;
        int result;
    };
    const Case cases[] = {
        {xpMode_Direct, {}, "BAC", 0},
        {xpMode_Direct, {'A'}, "BA", 1},
        {xpMode_Direct, {'B', 'C'}, "B", 1},
        {xpMode_Direct, {'C'}, "BAC", 1},
        {xpMode_DirectAllCallbacks, {'B'}, "BAC", 1},
        {xpMode_DirectAllCallbacks, {}, "BAC", 0},
        {xpMode_Once, {}, "B", 0},
        {xpMode_Once, {'B'}, "B", 1},
        {xpMode_Once, {'A'}, "B", 0},
    };
    XPWidgetID w = XPCreateCustomWidget(0, 10, 10, 0, 1, "", 1, nullptr, Listener<'C'>);
    XPAddWidgetCallback(w, Listener<'A'>);
    XPAddWidgetCallback(w, Listener<'B'>);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", case " << (&c - cases));
        heard.clear();
        takes.clear();
        for (char who : c.takers) takes[who] = {kUserMessage};
        EXPECT_EQ(XPSendMessageToWidget(w, kUserMessage, c.mode, 11, 22), c.result);
        EXPECT_EQ(Trail(kUserMessage), c.trail);
        for (const Heard& h : heard) {
            EXPECT_EQ(h.widget, w);
            EXPECT_EQ(h.p1, 11);
            EXPECT_EQ(h.p2, 22);
        }
    }
}

// The tree: root R with children X (with child G) and Y, each with one listening callback.
TEST_F(SimWidgetDispatch, TreeModesFollowTheParentsOrAllDescendants) {
    struct Case {
        XPDispatchMode mode;
        std::set<char> takers;
        std::string trail;
        int result;
    };
    const Case cases[] = {
        {xpMode_UpChain, {}, "GXR", 0},       {xpMode_UpChain, {'X'}, "GX", 1},
        {xpMode_UpChain, {'G', 'R'}, "G", 1}, {xpMode_UpChain, {'R'}, "GXR", 1},
        {xpMode_Recursive, {}, "G", 0},  // sent to G: it has no descendants
        {xpMode_Direct, {}, "G", 0},
    };
    XPWidgetID r = Root(0, 500, 500, 0);
    XPWidgetID x = Child(r, 10, 490, 200, 10);
    XPWidgetID g = Child(x, 20, 480, 100, 20);
    XPWidgetID y = Child(r, 300, 490, 490, 10);
    XPAddWidgetCallback(r, Listener<'R'>);
    XPAddWidgetCallback(x, Listener<'X'>);
    XPAddWidgetCallback(g, Listener<'G'>);
    XPAddWidgetCallback(y, Listener<'Y'>);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", case " << (&c - cases));
        heard.clear();
        takes.clear();
        for (char who : c.takers) takes[who] = {kUserMessage};
        EXPECT_EQ(XPSendMessageToWidget(g, kUserMessage, c.mode, Id(g), 0), c.result);
        EXPECT_EQ(Trail(kUserMessage), c.trail);
        // Each function gets its own widget as the widget argument; p1 stays the sender.
        for (const Heard& h : heard) EXPECT_EQ(h.p1, Id(g));
    }

    // Recursive from the root: every widget, each before its children, and a taker does
    // not stop it.
    heard.clear();
    takes['X'] = {kUserMessage};
    EXPECT_EQ(XPSendMessageToWidget(r, kUserMessage, xpMode_Recursive, 0, 0), 1);
    EXPECT_EQ(Trail(kUserMessage), "RXGY");
    std::vector<XPWidgetID> order;
    for (const Heard& h : heard) order.push_back(h.widget);
    EXPECT_EQ(order, (std::vector<XPWidgetID>{r, x, g, y}));
}

TEST_F(SimWidgetDispatch, UnknownWidgetsAndModesTakeNothing) {
    XPWidgetID w = XPCreateCustomWidget(0, 10, 10, 0, 1, "", 1, nullptr, Listener<'C'>);
    takes['C'] = {kUserMessage};
    heard.clear();
    EXPECT_EQ(XPSendMessageToWidget(w, kUserMessage, 99, 0, 0), 0);
    EXPECT_EQ(XPSendMessageToWidget(nullptr, kUserMessage, xpMode_Direct, 0, 0), 0);
    sim::ResetWorld();  // w is now stale
    EXPECT_EQ(XPSendMessageToWidget(w, kUserMessage, xpMode_UpChain, 0, 0), 0);
    EXPECT_TRUE(heard.empty());
    // Every call on a stale handle is harmless.
    XPSetWidgetProperty(w, 1, 1);
    XPSetWidgetDescriptor(w, "x");
    XPShowWidget(w);
    XPAddWidgetCallback(w, Listener<'A'>);
    EXPECT_EQ(XPIsWidgetVisible(w), 0);
    EXPECT_EQ(XPGetWidgetUnderlyingWindow(w), nullptr);
    int l = 9, t = 9, r = 9, b = 9;
    XPGetWidgetGeometry(w, &l, &t, &r, &b);
    EXPECT_EQ(l + t + r + b, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(sim::Widgets().empty());
}

TEST_F(SimWidgetDispatch, DestroyingOneWidgetTakesItsChildrenOnlyWhenAsked) {
    struct {
        int destroy_children;
        const char* told;          // xpMsg_Destroy, in order
        std::size_t widgets_left;  // of the four
    } cases[] = {{1, "GXR", 1}, {0, "R", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroy_children);
        sim::ResetWorld();
        XPWidgetID r = XPCreateCustomWidget(0, 500, 500, 0, 1, "", 1, nullptr, Listener<'R'>);
        XPWidgetID x = XPCreateCustomWidget(10, 490, 200, 10, 1, "", 0, r, Listener<'X'>);
        XPCreateCustomWidget(20, 480, 100, 20, 1, "", 0, x, Listener<'G'>);
        XPCreateCustomWidget(0, 10, 10, 0, 1, "", 1, nullptr, Listener<'S'>);
        XPLMWindowID window = XPGetWidgetUnderlyingWindow(r);
        heard.clear();
        XPDestroyWidget(r, c.destroy_children);
        EXPECT_EQ(Trail(xpMsg_Destroy), c.told);
        EXPECT_EQ(sim::Widgets().size(), c.widgets_left);
        EXPECT_EQ(sim::WindowPositioningMode(window), -1);
        EXPECT_EQ(sim::WidgetAt(50, 50), nullptr);  // a child left behind has no window to show in
        XPDestroyWidget(r, 1);                      // a stale handle is harmless
    }
}

TEST_F(SimWidgetDispatch, DestroyingAllWidgetsTellsDescendantsBeforeTheirParents) {
    XPWidgetID r = XPCreateCustomWidget(0, 500, 500, 0, 1, "", 1, nullptr, Listener<'R'>);
    XPWidgetID x = XPCreateCustomWidget(10, 490, 200, 10, 1, "", 0, r, Listener<'X'>);
    XPCreateCustomWidget(20, 480, 100, 20, 1, "", 0, x, Listener<'G'>);
    XPCreateCustomWidget(0, 10, 10, 0, 1, "", 0, nullptr, Listener<'L'>);  // a loose tree
    XPCreateCustomWidget(0, 10, 10, 0, 1, "", 1, nullptr, Listener<'S'>);
    XPLMWindowID window = XPGetWidgetUnderlyingWindow(r);
    sim::MouseDown(50, 50);  // a press held, by the widget under it
    heard.clear();

    sim::DestroyWidgets();
    EXPECT_EQ(Trail(xpMsg_Destroy), "GXRLS");
    std::string recursive;
    for (const Heard& h : HeardOf(xpMsg_Destroy)) recursive += static_cast<char>('0' + h.p1);
    EXPECT_EQ(recursive, "11000");
    EXPECT_TRUE(sim::Widgets().empty());
    EXPECT_EQ(sim::WidgetAt(50, 50), nullptr);
    EXPECT_EQ(sim::WindowPositioningMode(window), -1);
    heard.clear();
    EXPECT_FALSE(sim::MouseUp(50, 50));  // the press went with its widget
    EXPECT_TRUE(heard.empty());
}

// --- Visibility and geometry -----------------------------------------------------------

using SimWidgetTree = Toolkit;

TEST_F(SimWidgetTree, AWidgetIsVisibleOnlyWithAllItsParentsInARootedTree) {
    XPWidgetID root = XPCreateWidget(0, 500, 500, 0, 0, "", 1, nullptr, xpWidgetClass_MainWindow);
    XPWidgetID child = Child(root, 10, 490, 200, 10);
    XPWidgetID grandchild = Child(child, 20, 480, 100, 20);
    EXPECT_EQ(XPIsWidgetVisible(grandchild), 0);  // the root was created hidden
    XPShowWidget(root);
    EXPECT_EQ(XPIsWidgetVisible(grandchild), 1);
    XPHideWidget(child);
    EXPECT_EQ(XPIsWidgetVisible(root), 1);
    EXPECT_EQ(XPIsWidgetVisible(child), 0);
    EXPECT_EQ(XPIsWidgetVisible(grandchild), 0);
    XPShowWidget(child);
    EXPECT_EQ(XPIsWidgetVisible(grandchild), 1);

    // Shown, but in no tree with a root: a child without a container and its own child.
    XPWidgetID loose = XPCreateWidget(0, 10, 10, 0, 1, "", 0, nullptr, 0);
    XPWidgetID under_loose = Child(loose, 0, 10, 10, 0);
    EXPECT_EQ(XPIsWidgetVisible(loose), 0);
    EXPECT_EQ(XPIsWidgetVisible(under_loose), 0);
    EXPECT_EQ(XPGetWidgetUnderlyingWindow(under_loose), nullptr);
}

TEST_F(SimWidgetTree, MovingAParentMovesEveryDescendantByTheOffsetOfItsTopLeftCorner) {
    XPWidgetID root = Root(100, 500, 350, 50);
    XPWidgetID child = Child(root, 110, 490, 150, 470);
    XPWidgetID grandchild = Child(child, 115, 485, 120, 480);
    XPWidgetID other_root = Root(600, 500, 700, 400);
    auto geometry = [](XPWidgetID w) {
        std::vector<int> box(4);
        XPGetWidgetGeometry(w, &box[0], &box[1], &box[2], &box[3]);
        return box;
    };

    XPSetWidgetGeometry(root, 150, 450, 400, 0);  // 50 right, 50 down
    EXPECT_EQ(geometry(root), (std::vector<int>{150, 450, 400, 0}));
    EXPECT_EQ(geometry(child), (std::vector<int>{160, 440, 200, 420}));
    EXPECT_EQ(geometry(grandchild), (std::vector<int>{165, 435, 170, 430}));
    EXPECT_EQ(geometry(other_root), (std::vector<int>{600, 500, 700, 400}));

    XPSetWidgetGeometry(root, 150, 450, 900, -300);  // resized only
    EXPECT_EQ(geometry(child), (std::vector<int>{160, 440, 200, 420}));

    XPSetWidgetGeometry(child, 0, 100, 40, 80);  // a child moves its own children only
    EXPECT_EQ(geometry(grandchild), (std::vector<int>{5, 95, 10, 90}));
    EXPECT_EQ(geometry(root), (std::vector<int>{150, 450, 900, -300}));

    int left = 0;
    XPGetWidgetGeometry(root, &left, nullptr, nullptr, nullptr);  // any output may be null
    EXPECT_EQ(left, 150);
}

TEST_F(SimWidgetTree, EachRootHasAWindowOfItsOwnWhosePlacementIsRecorded) {
    XPWidgetID first = Root(0, 500, 100, 400);
    XPWidgetID second = Root(0, 500, 100, 400);
    XPWidgetID button = Child(first, 10, 490, 50, 470, xpWidgetClass_Button);
    XPLMWindowID window = XPGetWidgetUnderlyingWindow(first);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, XPGetWidgetUnderlyingWindow(second));
    EXPECT_EQ(XPGetWidgetUnderlyingWindow(button), window);

    EXPECT_EQ(sim::WindowPositioningMode(window), xplm_WindowPositionFree);
    XPLMSetWindowPositioningMode(window, xplm_WindowVR, -1);
    EXPECT_EQ(sim::WindowPositioningMode(window), xplm_WindowVR);
    EXPECT_EQ(sim::WindowMonitor(window), -1);
    XPLMSetWindowPositioningMode(window, xplm_WindowCenterOnMonitor, 2);
    EXPECT_EQ(sim::WindowPositioningMode(window), xplm_WindowCenterOnMonitor);
    EXPECT_EQ(sim::WindowMonitor(window), 2);
    EXPECT_EQ(sim::WindowPositioningMode(XPGetWidgetUnderlyingWindow(second)),
              xplm_WindowPositionFree);

    XPLMSetWindowPositioningMode(button, xplm_WindowVR, 0);  // a widget is no window
    EXPECT_EQ(sim::WindowPositioningMode(button), -1);
    sim::ResetWorld();
    EXPECT_EQ(sim::WindowPositioningMode(window), -1);
}

// --- The standard classes under the mouse ----------------------------------------------

// The control window's shape: a main window with a close box, a push button, a radio
// button and a caption, each button with the listener W as its callback, the window too.
class SimWidgetWindow : public Toolkit {
  protected:
    void SetUp() override {
        Toolkit::SetUp();
        window = Root(100, 600, 350, 150, "Ulvaron v3.0.0");
        XPSetWidgetProperty(window, xpProperty_MainWindowHasCloseBoxes, 1);
        XPAddWidgetCallback(window, Listener<'W'>);
        push = Child(window, 200, 560, 260, 540, xpWidgetClass_Button);
        XPSetWidgetDescriptor(push, "Activate");
        XPSetWidgetProperty(push, xpProperty_ButtonType, xpPushButton);
        XPSetWidgetProperty(push, xpProperty_ButtonBehavior, xpButtonBehaviorPushButton);
        XPAddWidgetCallback(push, Listener<'P'>);
        radio = Child(window, 165, 580, 185, 560, xpWidgetClass_Button);
        XPSetWidgetProperty(radio, xpProperty_ButtonType, xpRadioButton);
        XPSetWidgetProperty(radio, xpProperty_ButtonBehavior, xpButtonBehaviorRadioButton);
        XPAddWidgetCallback(radio, Listener<'R'>);
        caption = Child(window, 105, 580, 155, 560, xpWidgetClass_Caption);
        XPSetWidgetDescriptor(caption, "Marshaller");
        heard.clear();
    }
    intptr_t State(XPWidgetID w) { return XPGetWidgetProperty(w, xpProperty_ButtonState, nullptr); }

    XPWidgetID window = nullptr, push = nullptr, radio = nullptr, caption = nullptr;
};

TEST_F(SimWidgetWindow, APushButtonReportsAPressReleasedInsideItUpTheChain) {
    struct Case {
        int down_x, down_y, up_x, up_y;
        bool reported;
    };
    const Case cases[] = {
        {230, 550, 230, 550, true},   // a click in the middle
        {200, 540, 260, 560, true},   // pressed and released on opposite corners
        {230, 550, 300, 550, false},  // released off the button
        {50, 550, 230, 550, false},   // pressed off the button (and the window)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        heard.clear();
        sim::MouseDown(c.down_x, c.down_y);
        sim::MouseDrag(c.up_x, c.up_y);
        sim::MouseUp(c.up_x, c.up_y);
        std::vector<Heard> pressed = HeardOf(xpMsg_PushButtonPressed);
        if (!c.reported) {
            EXPECT_TRUE(pressed.empty());
            continue;
        }
        // The button's callback, then the window's: the callbacks take nothing here.
        EXPECT_EQ(Trail(xpMsg_PushButtonPressed), "PW");
        EXPECT_EQ(pressed[0].widget, push);
        EXPECT_EQ(pressed[0].p1, Id(push));
        EXPECT_EQ(pressed[1].widget, window);
        EXPECT_EQ(pressed[1].p1, Id(push));
    }

    takes['P'] = {xpMsg_PushButtonPressed};  // the button's own callback takes it
    heard.clear();
    EXPECT_TRUE(sim::Click(230, 550));
    EXPECT_EQ(Trail(xpMsg_PushButtonPressed), "P");
}

TEST_F(SimWidgetWindow, ARadioButtonTurnsOnOnceAndACheckBoxFlips) {
    ASSERT_TRUE(sim::Click(175, 570));
    EXPECT_EQ(State(radio), 1);
    // Its callback hears the press before the class turns it on, then the property change
    // and the state change, which goes on to the window.
    EXPECT_EQ(Trail(xpMsg_MouseDown), "R");
    std::vector<Heard> changed = HeardOf(xpMsg_ButtonStateChanged);
    ASSERT_EQ(Trail(xpMsg_ButtonStateChanged), "RW");
    EXPECT_EQ(changed[0].widget, radio);
    EXPECT_EQ(changed[1].p1, Id(radio));
    EXPECT_EQ(changed[1].p2, 1);
    std::vector<Heard> property = HeardOf(xpMsg_PropertyChanged);
    ASSERT_EQ(property.size(), 1u);
    EXPECT_EQ(property[0].p1, xpProperty_ButtonState);
    EXPECT_EQ(property[0].p2, 1);
    auto first = [](XPWidgetMessage m) {
        return std::find_if(heard.begin(), heard.end(),
                            [m](const Heard& h) { return h.message == m; });
    };
    EXPECT_LT(first(xpMsg_PropertyChanged), first(xpMsg_ButtonStateChanged));

    heard.clear();
    sim::Click(175, 570);  // pressed again it stays on, and nothing is told
    EXPECT_EQ(State(radio), 1);
    EXPECT_TRUE(HeardOf(xpMsg_ButtonStateChanged).empty());

    XPSetWidgetProperty(radio, xpProperty_ButtonState, 0);  // the owner turns it off
    heard.clear();
    sim::Click(175, 570);
    EXPECT_EQ(State(radio), 1);
    EXPECT_EQ(Trail(xpMsg_ButtonStateChanged), "RW");

    XPSetWidgetProperty(radio, xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox);
    for (intptr_t expected : {0, 1, 0}) {
        heard.clear();
        sim::Click(175, 570);
        EXPECT_EQ(State(radio), expected);
        ASSERT_EQ(HeardOf(xpMsg_ButtonStateChanged).size(), 2u);
        EXPECT_EQ(HeardOf(xpMsg_ButtonStateChanged)[1].p2, expected);
    }
}

TEST_F(SimWidgetWindow, ThePressInTheCloseBoxIsReportedFromTheWindowEvenThroughAChild) {
    struct Case {
        int x, y;
        bool closes;
    };
    const Case cases[] = {
        {344, 594, true},   // the middle of the box
        {338, 588, true},   // its lower left corner
        {350, 600, true},   // the window's corner
        {337, 594, false},  // just left of it
        {344, 587, false},  // just below it
        {200, 400, false},  // the window's body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        heard.clear();
        EXPECT_TRUE(sim::Click(c.x, c.y));
        std::vector<Heard> closed = HeardOf(xpMessage_CloseButtonPushed);
        ASSERT_EQ(closed.size(), c.closes ? 1u : 0u);
        if (c.closes) {
            EXPECT_EQ(closed[0].widget, window);
            EXPECT_EQ(closed[0].p1, Id(window));
        }
    }

    // A caption over the box does not take the press, so it goes on to the window.
    XPWidgetID label = Child(window, 330, 600, 350, 580, xpWidgetClass_Caption);
    ASSERT_EQ(sim::WidgetAt(344, 594), label);
    heard.clear();
    sim::Click(344, 594);
    EXPECT_EQ(Trail(xpMessage_CloseButtonPushed), "W");

    // Without the property the corner is plain window.
    XPSetWidgetProperty(window, xpProperty_MainWindowHasCloseBoxes, 0);
    heard.clear();
    sim::Click(344, 594);
    EXPECT_TRUE(HeardOf(xpMessage_CloseButtonPushed).empty());
}

TEST_F(SimWidgetWindow, DraggingTheWindowsBodyMovesItWithItsChildren) {
    ASSERT_TRUE(sim::MouseDown(120, 300));
    sim::MouseDrag(130, 290);
    sim::MouseDrag(150, 260);  // 30 right, 40 down in all
    sim::MouseUp(150, 260);
    sim::MouseDrag(500, 500);  // no press held: nothing moves
    int left, top, right, bottom;
    XPGetWidgetGeometry(window, &left, &top, &right, &bottom);
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({130, 560, 380, 110}));
    XPGetWidgetGeometry(push, &left, &top, &right, &bottom);
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({230, 520, 290, 500}));
}

// --- Custom widgets and the mouse ------------------------------------------------------

using SimWidgetMouse = Toolkit;

TEST_F(SimWidgetMouse, ACustomWidgetGetsEachMouseMessageWithItsState) {
    XPWidgetID root = Root(0, 500, 500, 0);
    XPWidgetID list = XPCreateCustomWidget(100, 400, 300, 100, 1, "", 0, root, Listener<'C'>);
    XPAddWidgetCallback(list, Listener<'A'>);
    takes['C'] = {xpMsg_MouseDown, xpMsg_MouseDrag, xpMsg_MouseUp, xpMsg_MouseWheel};
    heard.clear();

    EXPECT_TRUE(sim::MouseDown(150, 380));
    EXPECT_TRUE(sim::MouseDrag(160, 200));
    EXPECT_TRUE(sim::MouseDrag(900, -50));  // off the widget and the screen: still its
    EXPECT_TRUE(sim::MouseUp(910, -60));
    EXPECT_TRUE(sim::MouseWheel(120, 110, -3));
    EXPECT_FALSE(sim::MouseDrag(150, 380));  // released: no press held

    struct Expected {
        XPWidgetMessage message;
        XPMouseState_t mouse;
    };
    const Expected expected[] = {
        {xpMsg_MouseDown, {150, 380, 0, 0}},   {xpMsg_MouseDrag, {160, 200, 0, 0}},
        {xpMsg_MouseDrag, {900, -50, 0, 0}},   {xpMsg_MouseUp, {910, -60, 0, 0}},
        {xpMsg_MouseWheel, {120, 110, 0, -3}},
    };
    ASSERT_EQ(heard.size(), 2 * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        for (std::size_t k = 0; k < 2; ++k) {
            const Heard& h = heard[2 * i + k];
            EXPECT_EQ(h.who, k == 0 ? 'A' : 'C');  // the callback, then the class
            EXPECT_EQ(h.widget, list);
            EXPECT_EQ(h.message, expected[i].message);
            EXPECT_EQ(h.mouse.x, expected[i].mouse.x);
            EXPECT_EQ(h.mouse.y, expected[i].mouse.y);
            EXPECT_EQ(h.mouse.button, 0);
            EXPECT_EQ(h.mouse.delta, expected[i].mouse.delta);
        }
    }
}

TEST_F(SimWidgetMouse, APressNobodyTakesGoesUpTheChainAndTheDragFollowsTheTaker) {
    XPWidgetID root = XPCreateCustomWidget(0, 500, 500, 0, 1, "", 1, nullptr, Listener<'R'>);
    XPWidgetID middle = XPCreateCustomWidget(50, 450, 450, 50, 1, "", 0, root, Listener<'M'>);
    XPCreateCustomWidget(100, 400, 200, 300, 1, "", 0, middle, Listener<'L'>);
    takes['M'] = {xpMsg_MouseDown, xpMsg_MouseDrag, xpMsg_MouseUp};
    heard.clear();
    EXPECT_TRUE(sim::MouseDown(150, 350));
    sim::MouseDrag(151, 351);
    sim::MouseUp(152, 352);
    EXPECT_EQ(Trail(xpMsg_MouseDown), "LM");
    EXPECT_EQ(Trail(xpMsg_MouseDrag), "M");
    EXPECT_EQ(Trail(xpMsg_MouseUp), "M");

    // Taken by none: the drag and release go to the widget under the press.
    takes.clear();
    heard.clear();
    EXPECT_FALSE(sim::MouseDown(150, 350));
    EXPECT_FALSE(sim::MouseUp(150, 350));
    EXPECT_EQ(Trail(xpMsg_MouseDown), "LMR");
    EXPECT_EQ(Trail(xpMsg_MouseUp), "L");

    // Nothing under the point: nobody hears anything.
    heard.clear();
    EXPECT_FALSE(sim::Click(900, 900));
    EXPECT_FALSE(sim::MouseWheel(900, 900, 1));
    EXPECT_TRUE(heard.empty());
}

TEST_F(SimWidgetMouse, TheWidgetUnderAPointIsTheDeepestOfTheFrontmostVisibleRoot) {
    XPWidgetID back = Root(0, 500, 400, 0);
    XPWidgetID back_child = Child(back, 10, 490, 100, 400);
    XPWidgetID front = Root(200, 300, 600, 100);  // created later: in front
    XPWidgetID early = Child(front, 250, 280, 350, 200);
    XPWidgetID late = Child(front, 300, 250, 400, 150);  // overlaps `early`
    XPWidgetID inner = Child(early, 260, 270, 280, 250);
    XPWidgetID hidden = Child(front, 500, 280, 590, 110);
    XPHideWidget(hidden);

    struct Case {
        int x, y;
        XPWidgetID expected;
    };
    const Case cases[] = {
        {50, 450, back_child}, {10, 490, back_child},  // an edge counts
        {150, 450, back},      {300, 400, back},       // above the front root
        {210, 290, front},     {260, 260, inner},     {320, 220, late},
        {300, 280, early},     {550, 200, front},  // the hidden child is not there
        {700, 200, nullptr},   {401, 50, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(sim::WidgetAt(c.x, c.y), c.expected);
    }

    XPHideWidget(front);
    EXPECT_EQ(sim::WidgetAt(320, 220), back);
    EXPECT_EQ(sim::Widgets(),
              (std::vector<XPWidgetID>{back, back_child, front, early, late, inner, hidden}));
    XPSetWidgetDescriptor(late, "Move closer");
    EXPECT_EQ(sim::WidgetWithDescriptor("Move closer"), late);
    EXPECT_EQ(sim::WidgetWithDescriptor("nothing like it"), nullptr);
}

TEST_F(SimWidgetMouse, TheMouseLocationFollowsEveryMouseCall) {
    auto location = [] {
        int x = -1, y = -1;
        XPLMGetMouseLocationGlobal(&x, &y);
        return std::vector<int>{x, y};
    };
    EXPECT_EQ(location(), (std::vector<int>{0, 0}));
    sim::MouseDown(10, 20);  // no widget there: still the mouse moves
    EXPECT_EQ(location(), (std::vector<int>{10, 20}));
    sim::MouseDrag(-5, 30);
    EXPECT_EQ(location(), (std::vector<int>{-5, 30}));
    sim::MouseUp(40, 50);
    EXPECT_EQ(location(), (std::vector<int>{40, 50}));
    sim::MouseWheel(60, 70, 2);
    EXPECT_EQ(location(), (std::vector<int>{60, 70}));
    sim::Click(80, 90);
    EXPECT_EQ(location(), (std::vector<int>{80, 90}));
    XPLMGetMouseLocationGlobal(nullptr, nullptr);
}

// A list box that reads the global mouse position while it handles the press.
std::vector<int> located;
int Locator(XPWidgetMessage message, XPWidgetID, intptr_t, intptr_t) {
    if (message != xpMsg_MouseDown) return 0;
    located.assign(2, 0);
    XPLMGetMouseLocationGlobal(&located[0], &located[1]);
    return 1;
}

TEST_F(SimWidgetMouse, TheMouseLocationIsAlreadyThereWhenThePressArrives) {
    XPWidgetID root = Root(0, 500, 500, 0);
    XPCreateCustomWidget(100, 400, 300, 100, 1, "", 0, root, Locator);
    located.clear();
    sim::MouseDown(123, 321);
    EXPECT_EQ(located, (std::vector<int>{123, 321}));
}

// --- Window order: XPUSelectIfNeeded ---------------------------------------------------

// A class that, like a list box, first lets XPUSelectIfNeeded eat the click that raises
// its window: 'E' hears an eaten message, 'S' one it handles.
int Selecting(XPWidgetMessage message, XPWidgetID widget, intptr_t p1, intptr_t p2) {
    if (XPUSelectIfNeeded(message, widget, p1, p2, 1)) {
        heard.push_back({'E', message, widget, p1, p2, {}});
        return 1;
    }
    heard.push_back({'S', message, widget, p1, p2, {}});
    return 1;
}

using SimWidgetWindowOrder = Toolkit;

TEST_F(SimWidgetWindowOrder, SelectingRaisesABackWindowAndEatsOnlyThatClick) {
    XPWidgetID back = Root(0, 500, 400, 0);
    XPWidgetID list = XPCreateCustomWidget(10, 490, 390, 10, 1, "", 0, back, Selecting);
    XPWidgetID front = Root(300, 400, 700, 100);
    heard.clear();
    ASSERT_EQ(sim::WidgetAt(350, 300), front);

    sim::MouseDown(100, 300);  // on the back window's list
    EXPECT_EQ(Trail(xpMsg_MouseDown), "E");
    EXPECT_EQ(sim::WidgetAt(350, 300), list);  // raised over the other window
    sim::MouseUp(100, 300);
    sim::MouseDown(100, 300);
    EXPECT_EQ(Trail(xpMsg_MouseDown), "ES");  // in front now: not eaten
    EXPECT_EQ(Trail(xpMsg_MouseUp), "S");     // only presses are ever eaten

    // Not eating, it still raises, and reports the message as not used.
    XPWidgetID button = Child(front, 310, 390, 350, 370, xpWidgetClass_Button);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, button, 0, 0, 0), 0);
    EXPECT_EQ(sim::WidgetAt(350, 300), front);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, list, 0, 0, 1), 1);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseUp, button, 0, 0, 1), 0);  // not a press
    EXPECT_EQ(sim::WidgetAt(350, 300), list);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, nullptr, 0, 0, 1), 0);
}

TEST_F(SimWidgetWindowOrder, AHiddenWindowInFrontDoesNotCount) {
    XPWidgetID back = Root(0, 500, 400, 0);
    XPWidgetID list = XPCreateCustomWidget(10, 490, 390, 10, 1, "", 0, back, Selecting);
    XPWidgetID front = Root(300, 400, 700, 100);
    XPHideWidget(front);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, list, 0, 0, 1), 0);
    XPShowWidget(front);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, list, 0, 0, 1), 1);
}

// --- Scroll bar metrics ----------------------------------------------------------------

TEST(SimWidgetTrackMetrics, FiveRegionsFillTheBarWithTheThumbPlacedByTheValue) {
    struct Case {
        int x1, y1, x2, y2, min, max, value;
        int vertical, down_button, down_page, thumb, up_page, up_button;
    };
    const Case cases[] = {
        // A list box's bar, 20 by 350: 302 pixels of pages.
        {280, 100, 300, 450, 0, 4, 4, 1, 16, 302, 16, 0, 16},  // at max: the thumb on top
        {280, 100, 300, 450, 0, 4, 0, 1, 16, 0, 16, 302, 16},  // at min: at the bottom
        {280, 100, 300, 450, 0, 4, 1, 1, 16, 75, 16, 227, 16},
        {280, 100, 300, 450, 0, 0, 0, 1, 16, 0, 16, 302, 16},   // an empty range
        {280, 100, 300, 450, 0, 4, 9, 1, 16, 302, 16, 0, 16},   // a value past max
        {280, 100, 300, 450, 2, 6, -1, 1, 16, 0, 16, 302, 16},  // below min
        {300, 450, 280, 100, 0, 4, 1, 1, 16, 75, 16, 227, 16},  // corners the other way
        {0, 0, 20, 40, 0, 10, 5, 1, 16, 0, 8, 0, 16},           // room for a thin thumb
        {0, 0, 20, 21, 0, 10, 5, 1, 10, 0, 1, 0, 10},           // buttons share the length
        {0, 0, 200, 20, 0, 10, 5, 0, 16, 76, 16, 76, 16},       // horizontal, along x
        {0, 0, 20, 20, 0, 10, 10, 0, 10, 0, 0, 0, 10},          // square: horizontal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        int out[6] = {-1, -1, -1, -1, -1, -1};
        XPGetTrackMetrics(c.x1, c.y1, c.x2, c.y2, c.min, c.max, c.value, xpTrack_ScrollBar, &out[0],
                          &out[1], &out[2], &out[3], &out[4], &out[5]);
        EXPECT_EQ(std::vector<int>(out, out + 6),
                  std::vector<int>(
                      {c.vertical, c.down_button, c.down_page, c.thumb, c.up_page, c.up_button}));
    }
    XPGetTrackMetrics(0, 0, 20, 350, 0, 1, 0, xpTrack_ScrollBar, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
}

// --- Drawing ---------------------------------------------------------------------------

// A custom widget that draws as a list box does.
int Painter(XPWidgetMessage message, XPWidgetID widget, intptr_t, intptr_t) {
    if (message != xpMsg_Draw) return 0;
    int l, t, r, b;
    XPGetWidgetGeometry(widget, &l, &t, &r, &b);
    XPDrawWindow(l, b, r - 20, t, xpWindow_ListView);
    XPDrawTrack(r - 20, b, r, t, 0, 3, 2, xpTrack_ScrollBar, 1);
    XPLMDrawTranslucentDarkBox(l, t, r - 20, t - 12);
    float colour[3] = {0.25f, 0.5f, 1.0f};
    int wrap = 5;
    XPLMDrawString(colour, l, t - 10, "V A1", &wrap, xplmFont_Basic);
    return 1;
}

using SimWidgetDrawing = Toolkit;

TEST_F(SimWidgetDrawing, VisibleTreesDrawInCreationOrderEachWidgetBeforeItsChildren) {
    XPWidgetID window = Root(100, 600, 350, 150, "Ulvaron v3.0.0");
    XPWidgetID caption = Child(window, 105, 580, 155, 560, xpWidgetClass_Caption);
    XPSetWidgetDescriptor(caption, "VDGS");
    XPWidgetID push = Child(window, 200, 560, 260, 540, xpWidgetClass_Button);
    XPSetWidgetDescriptor(push, "Activate");
    XPWidgetID radio = Child(window, 165, 580, 185, 560, xpWidgetClass_Button);
    XPSetWidgetProperty(radio, xpProperty_ButtonType, xpRadioButton);
    XPSetWidgetProperty(radio, xpProperty_ButtonState, 1);
    XPWidgetID hidden = Child(window, 105, 540, 155, 520, xpWidgetClass_Caption);
    Child(hidden, 105, 540, 155, 520, xpWidgetClass_Caption);  // under a hidden parent
    XPHideWidget(hidden);
    XPCreateCustomWidget(105, 510, 345, 160, 1, "", 0, window, Painter);
    Child(window, 0, 10, 10, 0);  // a plain widget draws nothing
    XPWidgetID closed = Root(0, 100, 50, 0, "closed");
    XPHideWidget(closed);
    Root(500, 300, 700, 100, "second");

    XPLMDrawString(nullptr, 0, 0, "drawn outside", nullptr, xplmFont_Basic);
    std::vector<sim::DrawCall> calls = sim::DrawWidgets();

    using K = sim::DrawCall;
    ASSERT_EQ(calls.size(), 13u);
    std::vector<K::Kind> kinds;
    for (const auto& c : calls) kinds.push_back(c.kind);
    EXPECT_EQ(kinds,
              (std::vector<K::Kind>{K::kWindow, K::kString, K::kString, K::kButton, K::kString,
                                    K::kButton, K::kString, K::kWindow, K::kTrack, K::kDarkBox,
                                    K::kString, K::kWindow, K::kString}))
        << "nothing left from before, hidden ones skipped";
    // The window and its title, centred near the top.
    EXPECT_EQ(calls[0].style, sim::kMainWindowStyle);
    EXPECT_EQ(std::vector<int>({calls[0].left, calls[0].top, calls[0].right, calls[0].bottom}),
              std::vector<int>({100, 600, 350, 150}));
    EXPECT_EQ(calls[1].text, "Ulvaron v3.0.0");
    EXPECT_EQ(std::vector<float>(calls[1].color, calls[1].color + 3),
              std::vector<float>({1.0f, 1.0f, 1.0f}))
        << "light on the title bar";
    EXPECT_EQ(calls[1].x, 100 + (250 - 14 * 7) / 2);
    EXPECT_GT(calls[1].y, 600 - 20);
    EXPECT_LT(calls[1].y, 600 - 10);
    // The caption at its left edge, vertically centred for the 10-pixel font.
    EXPECT_EQ(calls[2].text, "VDGS");
    EXPECT_EQ(calls[2].x, 105);
    EXPECT_EQ(calls[2].y, 565);
    EXPECT_EQ(std::vector<float>(calls[2].color, calls[2].color + 3),
              std::vector<float>({0.0f, 0.0f, 0.0f}));
    // The push button, its text centred in it.
    EXPECT_EQ(calls[3].style, xpPushButton);
    EXPECT_EQ(std::vector<int>({calls[3].left, calls[3].top, calls[3].right, calls[3].bottom}),
              std::vector<int>({200, 560, 260, 540}));
    EXPECT_EQ(calls[4].text, "Activate");
    EXPECT_EQ(calls[4].x, 200 + (60 - 8 * 7) / 2);
    EXPECT_EQ(calls[4].y, 545);
    // The radio button with its state.
    EXPECT_EQ(calls[5].style, xpRadioButton);
    EXPECT_EQ(calls[5].value, 1);
    EXPECT_EQ(calls[6].text, "");
    // The custom widget's own calls, as it made them.
    EXPECT_EQ(calls[7].style, xpWindow_ListView);
    EXPECT_EQ(std::vector<int>({calls[7].left, calls[7].top, calls[7].right, calls[7].bottom}),
              std::vector<int>({105, 510, 325, 160}));
    EXPECT_EQ(std::vector<int>({calls[8].left, calls[8].top, calls[8].right, calls[8].bottom,
                                calls[8].min, calls[8].max, calls[8].value, calls[8].lit,
                                calls[8].style}),
              std::vector<int>({325, 510, 345, 160, 0, 3, 2, 1, xpTrack_ScrollBar}));
    EXPECT_EQ(std::vector<int>({calls[9].left, calls[9].top, calls[9].right, calls[9].bottom}),
              std::vector<int>({105, 510, 325, 498}));
    EXPECT_EQ(calls[10].text, "V A1");
    EXPECT_EQ(std::vector<int>({calls[10].x, calls[10].y}), std::vector<int>({105, 500}));
    EXPECT_EQ(std::vector<float>(calls[10].color, calls[10].color + 3),
              std::vector<float>({0.25f, 0.5f, 1.0f}));
    // Then the next visible root.
    EXPECT_EQ(calls[11].left, 500);
    EXPECT_EQ(calls[12].text, "second");
}

TEST_F(SimWidgetDrawing, ACallbackHearsTheDrawBeforeTheClassAndMayTakeIt) {
    XPWidgetID window = Root(0, 100, 100, 0, "plain");
    XPAddWidgetCallback(window, Listener<'W'>);
    EXPECT_EQ(sim::DrawWidgets().size(), 2u);
    EXPECT_EQ(Trail(xpMsg_Draw), "W");
    takes['W'] = {xpMsg_Draw};
    EXPECT_TRUE(sim::DrawWidgets().empty());  // it drew the window itself
}

TEST(SimWidgetScreen, TheBasicFontAndTheScreenBoundsReadAsSet) {
    sim::ResetWorld();
    int w = 0, h = 0, digits = -1;
    XPLMGetFontDimensions(xplmFont_Basic, &w, &h, &digits);
    EXPECT_EQ(std::vector<int>({w, h, digits}), std::vector<int>({7, 10, 0}));
    XPLMGetFontDimensions(xplmFont_Basic, nullptr, nullptr, nullptr);

    auto bounds = [] {
        std::vector<int> b(4, -1);
        XPLMGetScreenBoundsGlobal(&b[0], &b[1], &b[2], &b[3]);
        return b;
    };
    EXPECT_EQ(bounds(), (std::vector<int>{0, 768, 1024, 0}));
    sim::SetScreenBounds(-1920, 1080, 2560, -360);
    EXPECT_EQ(bounds(), (std::vector<int>{-1920, 1080, 2560, -360}));
    int top = 0;
    XPLMGetScreenBoundsGlobal(nullptr, &top, nullptr, nullptr);
    EXPECT_EQ(top, 1080);
    sim::ResetWorld();
    EXPECT_EQ(bounds(), (std::vector<int>{0, 768, 1024, 0}));
}

// --- Exceptions ------------------------------------------------------------------------

int Thrower(XPWidgetMessage message, XPWidgetID, intptr_t, intptr_t) {
    if (message == xpMsg_PropertyChanged || message == xpMsg_MouseDown)
        throw std::runtime_error("widget broke");
    return 0;
}

using SimWidgetFaults = Toolkit;

TEST_F(SimWidgetFaults, ACallbacksExceptionStaysInTheApiButReachesAControlApiCaller) {
    XPWidgetID root = Root(0, 500, 500, 0);
    XPWidgetID w = XPCreateCustomWidget(10, 490, 490, 10, 1, "", 0, root, Thrower);
    sim::ClearLog();
    XPSetWidgetProperty(w, 1, 5);
    EXPECT_EQ(XPGetWidgetProperty(w, 1, nullptr), 5);  // stored before it was told
    ASSERT_EQ(sim::LogLines().size(), 1u);
    EXPECT_EQ(sim::LogLines()[0], "[sim] XPSetWidgetProperty: exception: widget broke");
    EXPECT_THROW(sim::MouseDown(100, 100), std::runtime_error);

    sim::ThrowOnNextCall("XPCreateWidget");
    EXPECT_THROW(Root(0, 10, 10, 0), std::runtime_error);
    EXPECT_NE(Root(0, 10, 10, 0), nullptr);  // one call only
}

}  // namespace
