// The list box widget class, driven through the substitute host's widget toolkit as the control
// window and a pilot's mouse drive it: the owner's requests, clicks on items, the scroll bar
// and the wheel, what it draws, its text splitting and its record's lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "XPLMGraphics.h"
#include "XPListBox.h"
#include "XPStandardWidgets.h"
#include "XPUIGraphics.h"
#include "XPWidgets.h"
#include "sim_host.h"
#include "test_support.h"
#include "ulvaron.h"

namespace {

// The control window's stand list: 240 by 350 pixels, so 29 rows and a 220-pixel item area.
constexpr int kL = 105, kT = 610, kR = 345, kB = 260;
// The bar takes the right 20 of the 240 pixels, x 325 to 345, which leaves the items 220 pixels
// from 105 to 325. The click points and the drawing checks are built on this split, so it must
// agree with the widget's own.
constexpr int kBarLeft = kR - 20;
constexpr int kItemX = kL + 10;  // a point in the item area

// What the window's callback heard of one listbox_item_selected_msg.
struct Selection {
    XPWidgetID list;
    int item;
    std::string descriptor;  // the list box's descriptor at that moment
    // EXPECT_EQ on vectors of selections needs this comparison. It covers all three fields, so a
    // right index with a stale descriptor still fails a test.
    bool operator==(const Selection&) const = default;
};
// Google Test finds this by argument-dependent lookup and prints the fields on a mismatch, so it
// has to stay in the same namespace as Selection.
void PrintTo(const Selection& s, std::ostream* out) {
    *out << "{" << s.list << ", " << s.item << ", \"" << s.descriptor << "\"}";
}
// Shared by WindowCb and the tests, because a widget callback is a plain function pointer without
// a user data argument. SetUp empties it, and tests that count reports for each case clear it
// again between cases.
std::vector<Selection> selections;

// The buffer starts zeroed, so the result is an empty string if the toolkit writes nothing. The
// longest descriptor set in these tests has 407 bytes, 400 letters and ";second", so 512 bytes
// hold it whole.
std::string DescriptorOf(XPWidgetID widget) {
    char text[512] = {};
    XPGetWidgetDescriptor(widget, text, sizeof text);
    return text;
}

// The first parameter carries the list box and the second the item index, which may be -1. The
// descriptor is read inside the callback, so the recorded text proves that the list box stored it
// before sending the message. Other messages return 0 and so count as not handled here.
int WindowCb(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t param2) {
    if (message != listbox_item_selected_msg) return 0;
    auto list = reinterpret_cast<XPWidgetID>(param1);
    selections.push_back({list, static_cast<int>(param2), DescriptorOf(list)});
    return 1;
}

// The sizes of the scroll bar's five regions, as the toolkit measures them.
struct Bar {
    // Heights in pixels, in order from the bottom of the bar to its top, since y grows upwards.
    // They are sizes and not positions, so the methods add them to kB or take them from kT.
    int down_btn, down_page, thumb, up_page, up_btn;
    // The halving is an integer division, as in TrackLo and TrackHi, so the three results stay
    // consistent for a thumb of odd height.
    int ThumbCentre() const { return kB + down_btn + down_page + thumb / 2; }
    int TrackLo() const { return kB + down_btn + thumb / 2; }  // the thumb centre at 0
    int TrackHi() const { return kT - up_btn - thumb / 2; }    // the thumb centre at max
};

// A main window holding a list box made with "Automatic", whose selection messages reach
// `selections` through the window's callback.
class ListBoxTest : public ::testing::Test {
  protected:
    // The world is reset first, so widgets of an earlier test can neither take clicks nor be drawn
    // in this one. The main window has to exist before the list box, which gets it as its parent.
    void SetUp() override {
        sim::ResetWorld();
        selections.clear();
        window_ = XPCreateWidget(kL - 5, kT + 90, kL + 295, kB - 20, 1, "Ulvaron", 1, nullptr,
                                 xpWidgetClass_MainWindow);
        // Added before the list box is made, so that no selection message can go unheard.
        XPAddWidgetCallback(window_, WindowCb);
        list_ = XPCreateListBox(kL, kT, kR, kB, 1, "Automatic", window_);
        ASSERT_NE(list_, nullptr);
    }
    // The toolkit drops its widgets without xpMsg_Destroy when the world is reset; the list
    // boxes are destroyed here as the simulator would destroy them.
    void TearDown() override {
        // The list box frees its record when it handles this message. A test that destroys list_
        // itself has to set the pointer to null, or the same widget would be destroyed twice.
        for (XPWidgetID list : {list_, other_list_})
            if (list) XPSendMessageToWidget(list, xpMsg_Destroy, xpMode_Direct, 0, 0);
        // This has to come after the loop, since the reset drops the widgets that the messages are
        // sent to.
        sim::ResetWorld();
    }

    // A null list means list_. The pointer-wide property value is cut to int, so listbox_data,
    // which holds an address, has to be read through Data instead.
    int Prop(XPWidgetPropertyID property, XPWidgetID list = nullptr) const {
        return static_cast<int>(XPGetWidgetProperty(list ? list : list_, property, nullptr));
    }
    void SetProp(XPWidgetPropertyID property, int value) const {
        XPSetWidgetProperty(list_, property, value);
    }
    // The property holds the record's address, so the reference is good only until xpMsg_Destroy
    // frees the record.
    XPListBoxData_t& Data(XPWidgetID list = nullptr) const {
        return *reinterpret_cast<XPListBoxData_t*>(
            XPGetWidgetProperty(list ? list : list_, listbox_data, nullptr));
    }
    std::vector<std::string> Items() const { return Data().item_texts; }
    std::string Descriptor() const { return DescriptorOf(list_); }

    // The owner's protocol: the descriptor, then one flag set to 1.
    void Request(XPWidgetPropertyID flag, const std::string& text = "") const {
        // The text has to be in place before the flag is set: the list box acts while the property
        // is being set, and it takes the text from the descriptor at that moment.
        XPSetWidgetDescriptor(list_, text.c_str());
        XPSetWidgetProperty(list_, flag, 1);
    }
    // The first text replaces the old list and the others are appended, so three texts make one
    // clearing request and two adds. An empty vector makes at(0) throw, so an empty list has to be
    // made with listbox_clear. The descriptor is left holding the last text.
    void Fill(const std::vector<std::string>& texts) const {
        Request(listbox_add_items_with_clear, texts.at(0));
        for (std::size_t i = 1; i < texts.size(); ++i) Request(listbox_add_item, texts[i]);
    }
    // "item 0" to "item n-1".
    void Fill(int n) const {
        // The count must be at least 1. Each text carries its own index, so with 40 items a drawn
        // "item 12" shows directly which item the view picked.
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back("item " + std::to_string(i));
        Fill(texts);
    }

    // The vertical centre of row k.
    static int RowY(int row) { return kT - 12 * row - 6; }

    // The toolkit measures from the current range and slider position, so the page sizes are out
    // of date once the slider has moved. Set the slider first, then measure.
    Bar Metrics() const {
        Bar bar{};
        int vertical = 0;
        XPGetTrackMetrics(kBarLeft, kB, kR, kT, Prop(listbox_scroll_min), Prop(listbox_scroll_max),
                          Prop(listbox_slider_position), xpTrack_ScrollBar, &vertical,
                          &bar.down_btn, &bar.down_page, &bar.thumb, &bar.up_page, &bar.up_btn);
        // The five sizes are used as heights, which holds only for a vertical bar.
        EXPECT_EQ(vertical, 1);
        return bar;
    }

    // The drawing calls of one kind that the stand list makes.
    std::vector<sim::DrawCall> Drawn(sim::DrawCall::Kind kind) const {
        std::vector<sim::DrawCall> calls;
        // The widgets are drawn afresh on each call, so the result shows the state at that moment.
        // Strings are matched by their starting point, the other kinds by edges within the stand
        // list's sides, with the main window's own frame left out.
        for (const sim::DrawCall& call : sim::DrawWidgets()) {
            bool ours =
                call.kind == sim::DrawCall::kString
                    ? call.x == kL && kB <= call.y && call.y <= kT
                    : call.left >= kL && call.right <= kR && call.style != sim::kMainWindowStyle;
            if (call.kind == kind && ours) calls.push_back(call);
        }
        return calls;
    }
    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> texts;
        for (const sim::DrawCall& call : Drawn(sim::DrawCall::kString)) texts.push_back(call.text);
        return texts;
    }
    // With no track drawn, at(0) throws and the test fails, where an index would read past the
    // end.
    int TrackLit() const { return Drawn(sim::DrawCall::kTrack).at(0).lit; }

    XPWidgetID window_ = nullptr;
    XPWidgetID list_ = nullptr;
    // Set only by tests that need a second list box. Keeping it here lets TearDown free its record
    // even if the test stops early.
    XPWidgetID other_list_ = nullptr;
};

// --- Creation -----------------------------------------------------------------------------

using ListBoxCreate = ListBoxTest;

// The scroll maximum is the item count and the slider position counts down from it: the first
// visible item is maximum minus position. With one item both are 1, which gives item 0. The rows
// are the whole 12-pixel rows in the height, 350 / 12 = 29, and a page has as many.
TEST_F(ListBoxCreate, AutomaticIn350PixelsIsOneCurrentItemAtTheTopWith29Rows) {
    EXPECT_EQ(Items(), std::vector<std::string>{"Automatic"});
    EXPECT_EQ(Data().item_lefts, std::vector<int>{0});
    EXPECT_EQ(Data().item_rights, std::vector<int>{220});
    EXPECT_EQ(Prop(listbox_current_item), 0);
    EXPECT_EQ(Prop(listbox_scroll_min), 0);
    EXPECT_EQ(Prop(listbox_scroll_max), 1);
    EXPECT_EQ(Prop(listbox_slider_position), 1);
    EXPECT_EQ(Prop(listbox_visible_rows), 29);
    EXPECT_EQ(Prop(listbox_page_amount), 29);
    EXPECT_EQ(Prop(listbox_thumb_lit), 0);
    // The click tests rely on this: the point has to hit the list box and not the window behind
    // it.
    EXPECT_EQ(sim::WidgetAt(kItemX, RowY(0)), list_);
}

// The empty piece between the two semicolons becomes an item of its own, so the count is 4. A
// height of 100 pixels gives 100 / 12 = 8 whole rows.
TEST_F(ListBoxCreate, DescriptorIsSplitIntoTheFirstItems) {
    XPWidgetID list = XPCreateListBox(kL, kT, kR, kT - 100, 1, "A1;B2;;C3", window_);
    EXPECT_EQ(Data(list).item_texts, (std::vector<std::string>{"A1", "B2", "", "C3"}));
    EXPECT_EQ(Prop(listbox_scroll_max, list), 4);
    EXPECT_EQ(Prop(listbox_slider_position, list), 4);
    EXPECT_EQ(Prop(listbox_visible_rows, list), 8);
    // TearDown knows only list_ and other_list_, so the record of this list box has to be freed
    // here.
    XPSendMessageToWidget(list, xpMsg_Destroy, xpMode_Direct, 0, 0);
}

// --- The owner's requests ---------------------------------------------------------------

using ListBoxRequest = ListBoxTest;

TEST_F(ListBoxRequest, AddWithClearAndAddsListTheTextsFromTheTopWithTheFirstCurrent) {
    Fill({"x", "y", "z"});
    // The current item and the slider are moved away from the values expected below, so the checks
    // show that the clearing request resets both.
    SetProp(listbox_current_item, 2);
    SetProp(listbox_slider_position, 0);
    Fill({"Automatic", "V A1", "M B2"});
    // With three items and the slider at 1 the view starts at item 2. The add that follows has to
    // move the slider to the new maximum, 4, which shows the top again.
    SetProp(listbox_slider_position, 1);
    Request(listbox_add_item, "V C3");
    EXPECT_EQ(Items(), (std::vector<std::string>{"Automatic", "V A1", "M B2", "V C3"}));
    EXPECT_EQ(Data().item_lefts, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Data().item_rights, (std::vector<int>{220, 220, 220, 220}));
    EXPECT_EQ(Prop(listbox_current_item), 0);
    EXPECT_EQ(Prop(listbox_scroll_max), 4);
    EXPECT_EQ(Prop(listbox_slider_position), 4);
    // The list box itself sets a handled flag back to 0; the owner only sets it to 1.
    for (XPWidgetPropertyID flag : {listbox_add_item, listbox_add_items_with_clear})
        EXPECT_EQ(Prop(flag), 0) << flag;
}

TEST_F(ListBoxRequest, AddWithClearSplitsTheDescriptor) {
    // A semicolon at the end closes the last piece and starts no empty one, so this gives two
    // items and not three.
    Request(listbox_add_items_with_clear, "a;b;");
    EXPECT_EQ(Items(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Prop(listbox_scroll_max), 2);
}

TEST_F(ListBoxRequest, ClearEmptiesTheListAndItsScrollRange) {
    Fill(5);
    SetProp(listbox_current_item, 3);
    // The texts and both edge vectors have to be emptied together, because entry i of each belongs
    // to the same item.
    Request(listbox_clear);
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(Data().item_lefts.empty());
    EXPECT_TRUE(Data().item_rights.empty());
    EXPECT_EQ(Prop(listbox_current_item), 0);
    EXPECT_EQ(Prop(listbox_scroll_max), 0);
    EXPECT_EQ(Prop(listbox_slider_position), 0);
    EXPECT_EQ(Prop(listbox_clear), 0);
    // The current item is 0 but no item has that index, so the delete must leave the empty list
    // alone.
    Request(listbox_delete_item);
    EXPECT_TRUE(Items().empty());
}

TEST_F(ListBoxRequest, DeleteThenInsertReplacesTheCurrentItemInPlace) {
    // Index 3 is the last item. Once it is deleted, three items are left and the current index
    // equals the size, so the insert appends. This works only because the delete leaves the
    // current index at 3 and does not pull it back to 2.
    for (int current : {1, 3}) {
        SCOPED_TRACE(current);
        Fill({"Automatic", "V A1", "M B2", "V C3"});
        SetProp(listbox_current_item, current);
        Request(listbox_delete_item);
        Request(listbox_insert_item, "M X9");
        std::vector<std::string> expected{"Automatic", "V A1", "M B2", "V C3"};
        expected[current] = "M X9";
        EXPECT_EQ(Items(), expected);
        EXPECT_EQ(Data().item_rights, (std::vector<int>{220, 220, 220, 220}));
        EXPECT_EQ(Prop(listbox_current_item), current);
        EXPECT_EQ(Prop(listbox_scroll_max), 4);
        EXPECT_EQ(Prop(listbox_slider_position), 4);
        EXPECT_EQ(Prop(listbox_delete_item), 0);
        EXPECT_EQ(Prop(listbox_insert_item), 0);
    }
}

// An insert accepts an index from 0 to the size, a delete from 0 to the size minus one; outside
// these the request changes nothing. With two items, 2 is therefore a place to insert but not an
// item to delete.
TEST_F(ListBoxRequest, InsertAndDeleteActOnlyWithinTheList) {
    struct {
        XPWidgetPropertyID flag;
        int current;
        std::vector<std::string> items;
    } cases[] = {
        {listbox_insert_item, 2, {"a", "b", "new"}},  // at the end
        {listbox_insert_item, 0, {"new", "a", "b"}}, {listbox_insert_item, 3, {"a", "b"}},
        {listbox_insert_item, -1, {"a", "b"}},       {listbox_delete_item, 0, {"b"}},
        {listbox_delete_item, 2, {"a", "b"}},        {listbox_delete_item, -1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " at " << c.current);
        Fill({"a", "b"});
        SetProp(listbox_current_item, c.current);
        Request(c.flag, "new");
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(Data().item_lefts.size(), c.items.size());
        EXPECT_EQ(Data().item_rights.size(), c.items.size());
        // The scroll maximum stays 2 whether one, two or three items are left, since insert and
        // delete do not touch the range. A delete followed by an insert restores the count, so the
        // range fits again after the pair.
        EXPECT_EQ(Prop(listbox_scroll_max), 2);
    }
}

TEST_F(ListBoxRequest, DescriptorReadsHoldAtMost249Bytes) {
    for (std::size_t length : {248u, 249u, 250u, 400u}) {
        SCOPED_TRACE(length);
        Request(listbox_add_items_with_clear, "first");
        const std::string text(length, 'w');
        Request(listbox_add_item, text);
        EXPECT_EQ(Items().at(1), text.substr(0, 249));
        // With 248 letters the 249 bytes read end in the semicolon, which adds no empty item. From
        // 249 letters on, the semicolon itself is cut off. In each case "second" is not reached.
        Request(listbox_add_items_with_clear, text + ";second");
        EXPECT_EQ(Items(), std::vector<std::string>{text.substr(0, 249)});
    }
}

// --- Clicks on items ----------------------------------------------------------------------

using ListBoxClick = ListBoxTest;

TEST_F(ListBoxClick, SecondVisibleRowBecomesCurrentAndIsReportedToTheWindow) {
    Fill({"Automatic", "V A1", "M B2"});
    // Row 1 spans y 598 down to 586, and the click lands at 592.
    EXPECT_TRUE(sim::Click(kItemX, RowY(1)));
    EXPECT_EQ(Prop(listbox_current_item), 1);
    EXPECT_EQ(Descriptor(), "V A1");
    EXPECT_EQ(selections, (std::vector<Selection>{{list_, 1, "V A1"}}));
}

TEST_F(ListBoxClick, RowsCountFromTheFirstVisibleItem) {
    Fill(40);
    SetProp(listbox_slider_position, 30);  // the view starts at item 10
    sim::Click(kItemX, RowY(2));
    // The first visible item is 40 - 30 = 10, and row 2 is two further down.
    EXPECT_EQ(Prop(listbox_current_item), 12);
    EXPECT_EQ(selections, (std::vector<Selection>{{list_, 12, "item 12"}}));
}

TEST_F(ListBoxClick, ClickBelowTheLastItemKeepsTheCurrentItemAndReportsItAgain) {
    struct {
        int items, position, row;
    } cases[] = {
        {3, 3, 5},   // below the list at the top
        {40, 2, 2},  // the view starts at item 38, so row 2 would be item 40
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        selections.clear();
        Fill(c.items);
        SetProp(listbox_slider_position, c.position);
        sim::Click(kItemX, RowY(1));
        // This is the first visible item plus one: 0 + 1 = 1 for the short list, and 38 + 1 = 39,
        // the last item, for the long one.
        const int clicked = c.items - c.position + 1;
        sim::Click(kItemX, RowY(c.row));
        EXPECT_EQ(Prop(listbox_current_item), clicked);
        const std::string text = "item " + std::to_string(clicked);
        // The second report comes from the release, which reports the current item even when the
        // press picked none.
        EXPECT_EQ(selections,
                  (std::vector<Selection>{{list_, clicked, text}, {list_, clicked, text}}));
    }
}

// An index of -1 is reported and empties the descriptor. An index at or past the size is not
// reported, and the descriptor keeps its text: "item 2" is the last one Fill wrote. Row 10 holds
// no item in these short lists, so the press leaves the index as it was set.
TEST_F(ListBoxClick, ReleaseWithACurrentItemOutsideTheList) {
    struct {
        const char* what;
        int items, current;
        std::vector<Selection> reported;
        std::string descriptor;
    } cases[] = {
        {"none picked", 3, -1, {{nullptr, -1, ""}}, ""},
        {"past the end", 3, 7, {}, "item 2"},
        {"empty list", 0, 0, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selections.clear();
        if (c.items) {
            Fill(c.items);
        } else {
            Request(listbox_clear, "");
        }
        SetProp(listbox_current_item, c.current);
        sim::Click(kItemX, RowY(10));
        EXPECT_EQ(Prop(listbox_current_item), c.current);
        std::vector<Selection> reported = c.reported;
        // The table leaves the list null; the fixture's list box is put in before the comparison.
        for (Selection& s : reported) s.list = list_;
        EXPECT_EQ(selections, reported);
        EXPECT_EQ(Descriptor(), c.descriptor);
    }
}

TEST_F(ListBoxClick, PressThatBringsTheWindowForwardIsEaten) {
    Fill({"Automatic", "V A1"});
    // The new window covers x 0 to 50, clear of the list box that starts at 105, so it takes the
    // front place without covering the points clicked.
    XPWidgetID other =
        XPCreateWidget(0, 768, 50, 700, 1, "Other", 1, nullptr, xpWidgetClass_MainWindow);
    ASSERT_NE(other, nullptr);
    sim::Click(kItemX, RowY(1));  // brings the window forward only
    EXPECT_EQ(Prop(listbox_current_item), 0);
    sim::Click(kItemX, RowY(1));
    EXPECT_EQ(Prop(listbox_current_item), 1);
    // Only the press of the first click is eaten. Its release still makes a report, so the real
    // pick is the second entry.
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1], (Selection{list_, 1, "V A1"}));
}

// --- The wheel ----------------------------------------------------------------------------

using ListBoxWheel = ListBoxTest;

// The step is a fiftieth of the range, rounded, and never below 1: 10 items give 0.2, raised to 1.
// With 100 items the position stays at 100 on the upward notch, then goes to 98, to 94 after two
// notches over the bar, to 0, and back up to 2.
TEST_F(ListBoxWheel, NotchMovesTwoPercentOfTheRangeAtLeastOneWithinIt) {
    struct {
        int items, step;
    } cases[] = {{10, 1}, {100, 2}, {75, 2}, {74, 1}, {1, 1}};  // 1.5 rounds up, 1.48 down
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        Fill(c.items);
        const int max = c.items;
        EXPECT_TRUE(sim::MouseWheel(kItemX, RowY(3), 1));
        EXPECT_EQ(Prop(listbox_slider_position), max);
        sim::MouseWheel(kItemX, RowY(3), -1);
        EXPECT_EQ(Prop(listbox_slider_position), std::max(max - c.step, 0));
        sim::MouseWheel(kBarLeft + 5, RowY(3), -2);
        EXPECT_EQ(Prop(listbox_slider_position), std::max(max - 3 * c.step, 0));
        sim::MouseWheel(kItemX, RowY(3), -1000);
        EXPECT_EQ(Prop(listbox_slider_position), 0);
        sim::MouseWheel(kItemX, RowY(3), 1);
        EXPECT_EQ(Prop(listbox_slider_position), std::min(c.step, max));
    }
}

// --- The scroll bar -----------------------------------------------------------------------

using ListBoxScrollBar = ListBoxTest;

TEST_F(ListBoxScrollBar, ButtonsAndPagesMoveTheSliderWithinTheRange) {
    // The values index the array y below, so both have to keep the same order.
    enum Region {
        kDownButton,
        kDownPage,
        kUpPage,
        kUpButton
    };
    // A button moves the slider by 1 and a page by the 29 visible rows: 50 - 29 = 21 and 50 + 29 =
    // 79. Near the ends the result is held in the range, so 10 - 29 gives 0 and 90 + 29 gives 100.
    struct {
        int start;
        Region region;
        int position;
    } cases[] = {
        {50, kDownButton, 49}, {50, kDownPage, 21}, {50, kUpPage, 79},   {50, kUpButton, 51},
        {10, kDownPage, 0},    {90, kUpPage, 100},  {0, kDownButton, 0}, {100, kUpButton, 100},
    };
    Fill(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " from " << c.start);
        SetProp(listbox_slider_position, c.start);
        // Measured anew for each case, because the thumb's place decides how large the two page
        // regions are.
        const Bar bar = Metrics();
        const int y[] = {kB + bar.down_btn / 2, kB + bar.down_btn + bar.down_page / 2,
                         kT - bar.up_btn - bar.up_page / 2, kT - bar.up_btn / 2};
        // A page region shrinks as the thumb nears its end. This makes sure there is enough of it
        // for a click at its centre to miss the neighbouring regions.
        if (c.region == kDownPage) {
            ASSERT_GT(bar.down_page, 2);
        } else if (c.region == kUpPage) {
            ASSERT_GT(bar.up_page, 2);
        }
        sim::Click(kBarLeft + 10, y[c.region]);
        EXPECT_EQ(Prop(listbox_slider_position), c.position);
        EXPECT_EQ(Prop(listbox_thumb_lit), 0);
    }
    // Presses and releases on the bar must not be taken for clicks on items.
    EXPECT_TRUE(selections.empty());
}

// The distance between pointer and thumb centre at the press is kept for the whole drag. With the
// pointer at TrackHi() + 3 the centre is at TrackHi(), which gives exactly 100. Without the offset
// the thumb would jump by 3 pixels on the first move.
TEST_F(ListBoxScrollBar, DraggedThumbKeepsItsOffsetToThePointerAndStaysInTheRange) {
    Fill(100);
    SetProp(listbox_slider_position, 50);
    const Bar bar = Metrics();
    const int offset = 3;  // the press lands above the thumb's centre
    sim::MouseDown(kBarLeft + 10, bar.ThumbCentre() + offset);
    EXPECT_EQ(Prop(listbox_thumb_lit), 1);
    EXPECT_EQ(TrackLit(), 1);
    sim::MouseDrag(kBarLeft + 10, bar.TrackHi() + offset);
    EXPECT_EQ(Prop(listbox_slider_position), 100);
    sim::MouseDrag(kBarLeft + 10, bar.TrackLo() + offset);
    EXPECT_EQ(Prop(listbox_slider_position), 0);
    sim::MouseDrag(kBarLeft + 10, (bar.TrackLo() + bar.TrackHi()) / 2 + offset);
    // Whole-pixel halves can put the middle slightly off, so one unit either way is allowed.
    EXPECT_NEAR(Prop(listbox_slider_position), 50, 1);
    // The edges of the bar lie beyond the thumb's travel, so the computed position has to be
    // clamped to 100 here and to 0 at kB.
    sim::MouseDrag(kBarLeft + 10, kT);
    EXPECT_EQ(Prop(listbox_slider_position), 100);
    sim::MouseDrag(kBarLeft + 10, kB);
    EXPECT_EQ(Prop(listbox_slider_position), 0);
    sim::MouseDrag(kBarLeft + 10, kB - 30);  // below the bar: not over it
    EXPECT_EQ(Prop(listbox_slider_position), 0);
    // The release is made within the bar, because only there does it put the thumb out.
    sim::MouseUp(kBarLeft + 10, kB + 5);
    EXPECT_EQ(Prop(listbox_thumb_lit), 0);
    EXPECT_EQ(TrackLit(), 0);
    EXPECT_TRUE(selections.empty());
}

TEST_F(ListBoxScrollBar, ThumbReleasedOutsideTheBarStaysLitUntilAReleaseOverIt) {
    Fill(100);
    SetProp(listbox_slider_position, 50);
    const Bar bar = Metrics();
    sim::MouseDown(kBarLeft + 10, bar.ThumbCentre());
    sim::MouseDrag(kItemX, bar.ThumbCentre());
    sim::MouseUp(kItemX, bar.ThumbCentre());
    // The lit flag is also the dragging state: while it is 1, a drag over the bar moves the
    // slider, whatever the press before it hit.
    EXPECT_EQ(Prop(listbox_thumb_lit), 1);
    EXPECT_EQ(TrackLit(), 1);

    // A later press on an item and a drag over the bar still move the slider.
    sim::MouseDown(kItemX, RowY(0));
    // The first press was at the thumb's centre, so the kept offset is 0 and TrackHi() means the
    // maximum.
    sim::MouseDrag(kBarLeft + 10, bar.TrackHi());
    EXPECT_EQ(Prop(listbox_slider_position), 100);
    sim::MouseUp(kBarLeft + 10, bar.TrackHi());
    EXPECT_EQ(Prop(listbox_thumb_lit), 0);
    EXPECT_EQ(TrackLit(), 0);

    sim::MouseDown(kItemX, RowY(0));
    // The thumb is out now, so the same gesture must leave the slider at 100 although the pointer
    // is at the low end of the track.
    sim::MouseDrag(kBarLeft + 10, bar.TrackLo());
    EXPECT_EQ(Prop(listbox_slider_position), 100);
    sim::MouseUp(kItemX, RowY(0));
}

TEST_F(ListBoxScrollBar, DragAlongATrackWithoutLengthLeavesTheSlider) {
    // 48 pixels: the toolkit's buttons and thumb fill the bar, so the thumb cannot travel.
    const int top = 500, bottom = 452;
    // The new box lies within the area of the first, which is hidden so that the mouse reaches
    // only the new one.
    XPHideWidget(list_);
    other_list_ = XPCreateListBox(kL, top, kR, bottom, 1, "a;b;c;d;e;f", window_);
    int vertical = 0, db = 0, dp = 0, t = 0, up = 0, ub = 0;
    XPSetWidgetProperty(other_list_, listbox_slider_position, 3);
    XPGetTrackMetrics(kBarLeft, bottom, kR, top, 0, 6, 3, xpTrack_ScrollBar, &vertical, &db, &dp,
                      &t, &up, &ub);
    // The lowest and the highest thumb centre coincide, so the travel is 0 pixels. Scaling the
    // pointer's height by that travel would divide by zero; the slider has to keep its value.
    ASSERT_EQ(bottom + db + t / 2, top - ub - t / 2);
    sim::MouseDown(kBarLeft + 10, bottom + db + dp + t / 2);
    // Makes sure that a drag is really under way; otherwise the loop would pass without testing
    // anything.
    ASSERT_EQ(Prop(listbox_thumb_lit, other_list_), 1);
    for (int y : {bottom, bottom + db + t / 2, bottom + 40, top}) {
        sim::MouseDrag(kBarLeft + 10, y);
        EXPECT_EQ(Prop(listbox_slider_position, other_list_), 3) << y;
    }
    sim::MouseUp(kBarLeft + 10, top);
}

TEST_F(ListBoxScrollBar, BarOfABoxLowerThanItIsWideRunsFromLeftToRight) {
    // 12 pixels high: the toolkit measures the 20-pixel bar as horizontal, its down button on
    // the left.
    const int top = 500, bottom = 488;
    XPHideWidget(list_);
    other_list_ = XPCreateListBox(kL, top, kR, bottom, 1, "a;b;c", window_);
    // Starting at 1 of 3 leaves room both ways: the click near the right end gives 2, the two near
    // the left end give 1 and then 0.
    XPSetWidgetProperty(other_list_, listbox_slider_position, 1);
    sim::Click(kR - 2, bottom + 6);
    EXPECT_EQ(Prop(listbox_slider_position, other_list_), 2);
    sim::Click(kBarLeft + 2, bottom + 6);
    sim::Click(kBarLeft + 2, bottom + 6);
    EXPECT_EQ(Prop(listbox_slider_position, other_list_), 0);
}

// --- Drawing ------------------------------------------------------------------------------

using ListBoxDraw = ListBoxTest;

TEST_F(ListBoxDraw, ListViewTrackAndOneBlackStringPerVisibleRow) {
    Fill(40);
    const auto windows = Drawn(sim::DrawCall::kWindow);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].style, xpWindow_ListView);
    const sim::DrawCall& view = windows[0];
    // The view ends at x 325, where the track begins, so the two do not overlap.
    EXPECT_EQ((std::vector<int>{view.left, view.top, view.right, view.bottom}),
              (std::vector<int>{kL, kT, kBarLeft, kB}));
    const auto tracks = Drawn(sim::DrawCall::kTrack);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ((std::vector<int>{tracks[0].left, tracks[0].top, tracks[0].right, tracks[0].bottom,
                                tracks[0].style, tracks[0].min, tracks[0].max, tracks[0].value,
                                tracks[0].lit}),
              (std::vector<int>{kBarLeft, kT, kR, kB, xpTrack_ScrollBar, 0, 40, 40, 0}));
    const auto strings = Drawn(sim::DrawCall::kString);
    ASSERT_EQ(strings.size(), 29u);
    for (int row = 0; row < 29; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(strings[row].text, "item " + std::to_string(row));
        // The text's y is 2 pixels above the lower edge of its row: row 0 ends at 598 and its text
        // is placed at 600.
        EXPECT_EQ(strings[row].y, kT - 12 * (row + 1) + 2);
        EXPECT_EQ((std::vector<float>(strings[row].color, strings[row].color + 3)),
                  (std::vector<float>{0, 0, 0}));
    }
}

// The view starts at item 40 minus position, and item 2 is darkened at row 2 minus that start: row
// 2 at position 40, row 1 at 39. At position 5 only items 35 to 39 are left to draw, at 0 none,
// and item 2 is above the view in both. Scrolling does not change the current item.
TEST_F(ListBoxDraw, ViewStartsAtMaxMinusPositionWithTheCurrentRowDarkened) {
    struct {
        int position;
        int first, rows;
        int dark_row;  // -1: the current item is not in view
    } cases[] = {
        {40, 0, 29, 2},
        {39, 1, 29, 1},
        {5, 35, 5, -1},
        {0, 40, 0, -1},
    };
    Fill(40);
    SetProp(listbox_current_item, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        SetProp(listbox_slider_position, c.position);
        std::vector<std::string> expected;
        for (int i = c.first; i < c.first + c.rows; ++i)
            expected.push_back("item " + std::to_string(i));
        EXPECT_EQ(DrawnTexts(), expected);
        const auto boxes = Drawn(sim::DrawCall::kDarkBox);
        if (c.dark_row < 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            const sim::DrawCall& box = boxes[0];
            // Row 2 runs from y 586 down to 574, and the box is as wide as the item area, without
            // the bar.
            const int row_top = kT - 12 * c.dark_row;
            EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}),
                      (std::vector<int>{kL, row_top, kBarLeft, row_top - 12}));
        }
    }
}

TEST_F(ListBoxDraw, TextsAreCutToWholeCharactersOfTheBasicFont) {
    int width = 0, height = 0, digits = 0;
    XPLMGetFontDimensions(xplmFont_Basic, &width, &height, &digits);
    // 220 / 7 is 31.4, so a 32nd character would run into the bar. The expected cut at 31 rests on
    // this width.
    ASSERT_EQ(width, 7);  // 220 pixels hold 31 characters
    for (std::size_t length : {30u, 31u, 32u, 249u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'k');
        Request(listbox_add_items_with_clear, text);
        EXPECT_EQ(DrawnTexts(), std::vector<std::string>{text.substr(0, 31)});
    }
}

TEST_F(ListBoxDraw, TextsAreCutTo511BytesBeforeTheWidth) {
    // 3980 pixels hold 568 characters; only a record the owner fills can hold such texts.
    sim::SetScreenBounds(0, 768, 5000, 0);
    XPWidgetID wide =
        XPCreateWidget(0, 700, 4100, 500, 1, "Wide", 1, nullptr, xpWidgetClass_MainWindow);
    other_list_ = XPCreateListBox(50, 650, 4050, 550, 1, "", wide);
    const std::string texts[] = {std::string(510, 'a'), std::string(511, 'b'),
                                 std::string(540, 'c'), std::string(600, 'd')};
    // The record is filled directly, because a request passes on at most 249 bytes.
    for (const std::string& text : texts)
        XPListBoxFillWithData(&Data(other_list_), text.c_str(), 3980);
    std::vector<std::string> drawn;
    // Drawn looks only at the stand list's place, so the strings of this box are picked by its
    // left edge instead.
    for (const sim::DrawCall& call : sim::DrawWidgets())
        if (call.kind == sim::DrawCall::kString && call.x == 50) drawn.push_back(call.text);
    // The 540 letters would fit the width and yet are cut to 511. The width alone would leave 568
    // of the 600, so the byte limit is what decides there too.
    EXPECT_EQ(drawn, (std::vector<std::string>{texts[0], texts[1], texts[2].substr(0, 511),
                                               texts[3].substr(0, 511)}));
}

// --- Splitting text into items ------------------------------------------------------------

TEST(ListBoxFill, AppendsThePiecesBetweenSemicolons) {
    // The splitting works on a bare record, so these cases need neither a widget nor the fixture.
    struct {
        const char* text;
        std::vector<std::string> appended;
    } cases[] = {
        {"a;b;", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}}, {"", {}},
        {"one", {"one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XPListBoxData_t data;
        // The item already in the record has a right edge of its own, 5, so the checks show that a
        // later call appends and leaves earlier entries alone.
        XPListBoxFillWithData(&data, "x", 5);
        XPListBoxFillWithData(&data, c.text, 77);
        std::vector<std::string> texts{"x"};
        texts.insert(texts.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(data.item_texts, texts);
        // The three vectors have to stay equally long; each new item gets the left edge 0 and the
        // right edge passed in.
        EXPECT_EQ(data.item_lefts, std::vector<int>(texts.size(), 0));
        std::vector<int> rights(c.appended.size(), 77);
        rights.insert(rights.begin(), 5);
        EXPECT_EQ(data.item_rights, rights);
    }
}

// --- The record's lifetime and the guard --------------------------------------------------

using ListBoxLifetime = ListBoxTest;

TEST_F(ListBoxLifetime, DestroyFreesTheRecord) {
    Fill(3);
    // The message is sent directly, without XPDestroyWidget, so the widget itself remains and can
    // still be queried and drawn afterwards.
    EXPECT_EQ(XPSendMessageToWidget(list_, xpMsg_Destroy, xpMode_Direct, 0, 0), 1);
    EXPECT_EQ(XPGetWidgetProperty(list_, listbox_data, nullptr), 0);
    // The widget function still runs for a draw, now with no record behind the property, and must
    // draw no text.
    EXPECT_TRUE(DrawnTexts().empty());
    list_ = nullptr;  // destroyed: the leak checker of the sanitizer build sees what is lost
}

TEST_F(ListBoxLifetime, ExceptionsStayInsideTheWidgetFunction) {
    sim::ClearLog();
    // The fault is raised while the list box draws itself. It has to be caught and logged within
    // the widget function, since an exception must not pass into the simulator's calling code.
    sim::ThrowOnNextCall("XPDrawWindow");
    EXPECT_NO_THROW(sim::DrawWidgets());
    sim::ThrowOnNextCall("XPCreateCustomWidget");
    // A failed creation shows only as a null result and a log line, so an owner has to check the
    // pointer.
    EXPECT_EQ(XPCreateListBox(kL, kT, kR, kB, 1, "x", window_), nullptr);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"fatal error: 'injected fault in XPDrawWindow'",
                                        "fatal error: 'injected fault in XPCreateCustomWidget'"}));
    // This global outlives the fixture, so it is put back for the tests that run afterwards.
    error_disabled = false;
}

}  // namespace
