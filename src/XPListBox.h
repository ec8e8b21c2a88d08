// A list box widget class for the simulator's widget toolkit: a vertical list of one-line
// text items with a scroll bar on its right edge. A click makes an item current and sends
// `listbox_item_selected_msg` up the widget chain; the owner adds, replaces and removes items
// by setting the widget's descriptor and then one of the flag properties to 1, which the list
// box acts on (and resets to 0) within that setting call. The control window uses one as its
// stand list. Each list box owns its `XPListBoxData_t`, created with the widget and freed when
// the widget is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "XPWidgetDefs.h"

#if defined(_WIN32)
#define ULVARON_LISTBOX_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define ULVARON_LISTBOX_EXPORT __attribute__((visibility("default")))
#else
#define ULVARON_LISTBOX_EXPORT
#endif

// The list box's properties: the current item, six flags the owner sets to 1 to request an
// action, and the widget's own state.
enum : XPWidgetPropertyID {
    listbox_current_item = 1900,          // index of the current item
    listbox_add_item = 1901,              // flag: append the descriptor as one item
    listbox_add_items_with_clear = 1902,  // flag: replace all items by the descriptor split at ';'
    listbox_clear = 1903,                 // flag: remove all items
    listbox_insert_item = 1904,           // flag: insert the descriptor before the current item
    listbox_delete_item = 1905,           // flag: delete the current item
    listbox_data = 1906,                  // the widget's XPListBoxData_t*
    listbox_visible_rows = 1907,          // (top - bottom) / 12, fixed at creation
    listbox_thumb_lit = 1908,             // 1 while the scroll bar's thumb is dragged
    listbox_scroll_min = 1909,            // 0
    listbox_scroll_max = 1910,            // the item count after the last create, add or clear
    listbox_slider_position = 1911,       // max shows the first item, 0 shows none
    listbox_page_amount = 1912,           // rows per page, the visible rows
};

// Sent up the chain when an item was clicked: parameter 1 the list box, parameter 2 the
// current item. The list box's descriptor then holds that item's text.
enum : XPWidgetMessage {
    listbox_item_selected_msg = 1900,
};

// The items of one list box, in display order; the three vectors have equal length. Lefts
// and rights bound each item's hit area relative to the widget's left edge.
struct XPListBoxData_t {
    std::vector<std::string> item_texts;
    std::vector<int> item_lefts;
    std::vector<int> item_rights;
};

// Creates a list box (not a root widget) in `container`; its initial items are `descriptor`
// split at ';'. Returns the new widget, or null if the toolkit failed.
extern "C" ULVARON_LISTBOX_EXPORT XPWidgetID XPCreateListBox(int left, int top, int right,
                                                             int bottom, int visible,
                                                             const char* descriptor,
                                                             XPWidgetID container);

// The list box's widget function. For mouse messages parameter 1 points to an XPMouseState_t.
int XPListBoxProc(XPWidgetMessage message, XPWidgetID widget, std::intptr_t param1,
                  std::intptr_t param2);

// Appends the pieces of `text` between ';' separators as items, each with left 0 and right
// `width`; a trailing ';' ends the last piece, an empty text appends nothing.
void XPListBoxFillWithData(XPListBoxData_t* data, const char* text, int width);
