/*
 * Implements a scrolling text list as one widget callback. Dispatch builds a fresh ListBox per
 * message, which snapshots geometry and properties for the method that handles it. Lasting state
 * lives mostly in the widget's properties and in a heap record held by listbox_data, made on
 * create and freed on destroy. Callers edit the list by setting the descriptor and then a command
 * property, which PropertyChanged carries out. The slider runs backwards: the first row shown is
 * max - position. A press selects an item and the release reports it up the widget chain.
 */
#include "XPListBox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "XPLMDisplay.h"
#include "XPLMGraphics.h"
#include "XPUIGraphics.h"
#include "XPWidgetUtils.h"
#include "XPWidgets.h"
#include "guard.h"

namespace {

constexpr int kScrollBarWidth = 20;
constexpr int kRowHeight = 12;
constexpr int kMaxDescriptorRead = 250;  // buffer size of a descriptor read, terminator included
constexpr std::size_t kMaxDrawnBytes = 511;

// Shared by all list boxes: only one thumb can be dragged at a time.
int ScrollBarSlop = 0;
float text_color[3] = {0.0f, 0.0f, 0.0f};

// If low exceeds high the result is low, a case in which std::clamp would be undefined.
int Limited(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The three vectors stay parallel, one entry per item at the same index, so an insertion or
// removal must touch all of them. The extents are offsets from the widget's left edge.
void AddItem(XPListBoxData_t& data, std::string_view text, int width) {
    data.item_texts.emplace_back(text);
    data.item_lefts.push_back(0);
    data.item_rights.push_back(width);
}

// The sizes of a scroll bar's five regions along its long axis, which runs from `lo` to `hi`
// (bottom to top when vertical, left to right otherwise); `p` is the pointer on that axis.
struct Track {
    int lo = 0, hi = 0, p = 0;
    int down_btn = 0, down_page = 0, thumb = 0, up_page = 0, up_btn = 0;
};

// What every message reads first: the descriptor read limit, the geometry and the properties.
struct ListBox {
    XPWidgetID widget;
    int limit = 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    int current = 0;
    int add = 0, add_with_clear = 0, clear = 0, insert = 0, erase = 0;
    XPListBoxData_t* data = nullptr;
    int visible_rows = 0, lit = 0, min = 0, max = 0, position = 0, page = 0;

    // The values are read once, here; a later Set does not update these members, so methods work
    // with the state from the start of the message unless they read again.
    explicit ListBox(XPWidgetID id) : widget(id) {
        // A reported length of 10 gives a limit of 11, a length of 400 is capped at 250, and a
        // negative result counts as 0 and gives 1.
        limit = std::min(std::max(XPGetWidgetDescriptor(widget, nullptr, 0), 0) + 1,
                         kMaxDescriptorRead);
        XPGetWidgetGeometry(widget, &left, &top, &right, &bottom);
        current = Get(listbox_current_item);
        add = Get(listbox_add_item);
        add_with_clear = Get(listbox_add_items_with_clear);
        clear = Get(listbox_clear);
        insert = Get(listbox_insert_item);
        erase = Get(listbox_delete_item);
        data =
            reinterpret_cast<XPListBoxData_t*>(XPGetWidgetProperty(widget, listbox_data, nullptr));
        visible_rows = Get(listbox_visible_rows);
        lit = Get(listbox_thumb_lit);
        min = Get(listbox_scroll_min);
        max = Get(listbox_scroll_max);
        position = Get(listbox_slider_position);
        page = Get(listbox_page_amount);
    }

    int Get(XPWidgetPropertyID property) const {
        return static_cast<int>(XPGetWidgetProperty(widget, property, nullptr));
    }
    void Set(XPWidgetPropertyID property, std::intptr_t value) const {
        XPSetWidgetProperty(widget, property, value);
    }

    int BarLeft() const { return right - kScrollBarWidth; }
    int ItemWidth() const { return right - left - kScrollBarWidth; }
    int Count() const { return static_cast<int>(data->item_texts.size()); }
    bool InItemArea(int x, int y) const {
        return left <= x && x <= BarLeft() && bottom <= y && y <= top;
    }
    bool OverBar(int x, int y) const {
        return BarLeft() <= x && x <= right && bottom <= y && y <= top;
    }

    // At most limit - 1 bytes, whether or not the host terminates a text it had to cut.
    std::string ReadDescriptor() const {
        char text[kMaxDescriptorRead + 1] = {};
        XPGetWidgetDescriptor(widget, text, limit);
        return std::string(text, std::find(text, text + limit - 1, '\0'));
    }

    // Position equal to max puts the first item in the top row, so each use also scrolls the list
    // back to its start.
    void SetScroll(int count) const {
        Set(listbox_slider_position, count);
        Set(listbox_scroll_max, count);
    }

    // The bar's metrics, with min and max read again.
    Track Metrics(int x, int y) {
        int vertical = 1;
        Track t;
        XPGetTrackMetrics(BarLeft(), bottom, right, top, min, max, position, xpTrack_ScrollBar,
                          &vertical, &t.down_btn, &t.down_page, &t.thumb, &t.up_page, &t.up_btn);
        if (vertical) {
            t.lo = bottom, t.hi = top, t.p = y;
        } else {
            t.lo = BarLeft(), t.hi = right, t.p = x;
        }
        min = Get(listbox_scroll_min);
        max = Get(listbox_scroll_max);
        return t;
    }

    int Create() {
        // The unique_ptr frees the record if filling it throws; once release() hands it to the
        // property, Destroy is what deletes it.
        auto record = std::make_unique<XPListBoxData_t>();
        XPListBoxFillWithData(record.get(), ReadDescriptor().c_str(), ItemWidth());
        const int count = static_cast<int>(record->item_texts.size());
        const int rows = (top - bottom) / kRowHeight;
        Set(listbox_data, reinterpret_cast<std::intptr_t>(record.release()));
        Set(listbox_current_item, 0);
        ScrollBarSlop = 0;
        Set(listbox_slider_position, count);
        Set(listbox_scroll_min, 0);
        Set(listbox_scroll_max, count);
        Set(listbox_page_amount, rows);
        Set(listbox_visible_rows, rows);
        Set(listbox_thumb_lit, 0);
        return 1;
    }

    // The record is freed with its widget, so that a destroyed list box leaks nothing.
    int Destroy() {
        if (data) {
            // Cleared before the delete because setting it re-enters PropertyChanged, which must
            // find null rather than a freed record.
            Set(listbox_data, 0);
            delete data;
        }
        return 1;
    }

    int PropertyChanged() {
        if (!data) return 1;
        auto& d = *data;
        if (add) {
            // The flag is reset before the edit: the reset itself triggers a nested
            // PropertyChanged, which would add the item again if it still saw the flag. The other
            // commands follow the same order.
            Set(listbox_add_item, 0);
            AddItem(d, ReadDescriptor(), ItemWidth());
            SetScroll(Count());
        }
        if (add_with_clear) {
            Set(listbox_add_items_with_clear, 0);
            const std::string text = ReadDescriptor();
            d = XPListBoxData_t{};
            XPListBoxFillWithData(&d, text.c_str(), ItemWidth());
            Set(listbox_current_item, 0);
            SetScroll(Count());
        }
        if (clear) {
            Set(listbox_clear, 0);
            Set(listbox_current_item, 0);
            d = XPListBoxData_t{};
            SetScroll(0);
        }
        if (insert) {
            Set(listbox_insert_item, 0);
            const std::string text = ReadDescriptor();
            // An index equal to Count() is allowed and appends; the erase below needs an existing
            // item and so stops one earlier.
            if (current >= 0 && current <= Count()) {
                d.item_texts.insert(d.item_texts.begin() + current, text);
                d.item_lefts.insert(d.item_lefts.begin() + current, 0);
                d.item_rights.insert(d.item_rights.begin() + current, ItemWidth());
            }
        }
        if (erase) {
            Set(listbox_delete_item, 0);
            if (current >= 0 && current < Count()) {
                d.item_texts.erase(d.item_texts.begin() + current);
                d.item_lefts.erase(d.item_lefts.begin() + current);
                d.item_rights.erase(d.item_rights.begin() + current);
            }
        }
        return 1;
    }

    int Draw() const {
        XPDrawWindow(left, bottom, BarLeft(), top, xpWindow_ListView);
        XPDrawTrack(BarLeft(), bottom, right, top, min, max, position, xpTrack_ScrollBar, lit);
        if (visible_rows < 1 || !data) return 1;
        int char_width = 0, char_height = 0, digits_only = 0;
        XPLMGetFontDimensions(xplmFont_Basic, &char_width, &char_height, &digits_only);
        // An item width of 200 and characters 6 wide give 33 bytes. Without a usable character
        // width only the buffer limits the text, and a negative item width gives 0.
        const std::size_t fitting =
            char_width > 0 ? static_cast<std::size_t>(std::max(ItemWidth() / char_width, 0))
                           : kMaxDrawnBytes;
        const std::size_t cut = std::min(fitting, kMaxDrawnBytes);
        // Writable: some versions of the drawing call take a non-const text.
        char text[kMaxDrawnBytes + 1];
        // With max 10 and position 7 the top row shows item 3. Drawing stops at the end of the
        // items or of the rows, and a negative start draws nothing.
        for (int index = max - position, row = 0;
             index >= 0 && index < Count() && row < visible_rows; ++index, ++row) {
            const int row_top = top - kRowHeight * row;
            const int row_bottom = row_top - kRowHeight;
            if (index == current) XPLMDrawTranslucentDarkBox(left, row_top, BarLeft(), row_bottom);
            const std::string& item = data->item_texts[static_cast<std::size_t>(index)];
            const std::size_t size = std::min(item.size(), cut);
            std::memcpy(text, item.data(), size);
            text[size] = '\0';
            XPLMDrawString(text_color, left, row_bottom + 2, text, nullptr, xplmFont_Basic);
        }
        return 1;
    }

    int MouseDown(int x, int y) {
        if (data && InItemArea(x, y) && Count() > 0) {
            int mx = 0, my = 0;
            XPLMGetMouseLocationGlobal(&mx, &my);
            const int below_top = top - my;
            // Integer division rounds toward zero, so a pointer just above the top edge would
            // otherwise count as row 0.
            if (below_top >= 0) {
                const int row = below_top / kRowHeight;
                // A pointer 30 below the top is in row 2; with max 10 and position 7 that is item
                // 5.
                const int index = max - position + row;
                if (row < Count() && data->item_lefts[row] <= mx - left &&
                    mx - left < data->item_rights[row] && index >= 0 && index < Count())
                    Set(listbox_current_item, index);
            }
        }
        if (OverBar(x, y)) {
            const Track t = Metrics(x, y);
            // Take lo 0, hi 100 and regions of 10, 20, 20, 40 and 10. From 50 to 90 lies above the
            // thumb and pages up, 10 to 30 pages down, 91 to 100 and 0 to 9 step by one, and 31 to
            // 49 grabs the thumb. The ranges share their ends, so the order of the tests decides
            // which wins.
            if (t.p >= t.lo + t.down_btn + t.down_page + t.thumb && t.p <= t.hi - t.up_btn) {
                Set(listbox_slider_position, std::min(position + page, max));
            } else if (t.p >= t.lo + t.down_btn && t.p <= t.hi - t.up_btn - t.up_page - t.thumb) {
                Set(listbox_slider_position, std::max(position - page, min));
            } else if (t.p >= t.hi - t.up_btn && t.p <= t.hi) {
                Set(listbox_slider_position, std::min(position + 1, max));
            } else if (t.p >= t.lo && t.p <= t.lo + t.down_btn) {
                Set(listbox_slider_position, std::max(position - 1, min));
            } else if (t.p >= t.lo + t.down_btn + t.down_page &&
                       t.p <= t.hi - t.up_btn - t.up_page) {
                // Distance from the pointer to the thumb's centre, kept so the thumb does not jump
                // when the drag starts: in the example above, a press at 35 stores 5.
                ScrollBarSlop = t.lo + t.down_btn + t.down_page + t.thumb / 2 - t.p;
                Set(listbox_thumb_lit, 1);
            } else {
                Set(listbox_thumb_lit, 0);
            }
        }
        return 1;
    }

    int MouseDrag(int x, int y) {
        if (OverBar(x, y) && lit == 1) {
            const Track t = Metrics(x, y);
            // The thumb's centre can travel only between these points. In the same example they
            // are 20 and 80, so a pointer at 45 with slop 5 is half way and, with max 10, sets 5.
            const int lo = t.lo + t.down_btn + t.thumb / 2;
            const int hi = t.hi - t.up_btn - t.thumb / 2;
            // A track without length leaves the slider where it is instead of dividing
            // by zero.
            if (hi != lo) {
                const float share = static_cast<float>(t.p + ScrollBarSlop - lo) /
                                    static_cast<float>(hi - lo) * static_cast<float>(max);
                Set(listbox_slider_position,
                    Limited(static_cast<int>(std::lround(share)), min, max));
            }
        }
        return 1;
    }

    int MouseUp(int x, int y) {
        if (OverBar(x, y)) Set(listbox_thumb_lit, 0);
        if (data && InItemArea(x, y) && Count() > 0) {
            // The index comes from the property that MouseDown sets, not from the pointer's
            // position at release.
            if (current >= 0 && current < Count()) {
                XPSetWidgetDescriptor(widget,
                                      data->item_texts[static_cast<std::size_t>(current)].c_str());
                XPSendMessageToWidget(widget, listbox_item_selected_msg, xpMode_UpChain,
                                      reinterpret_cast<std::intptr_t>(widget), current);
            } else if (current == -1) {
                XPSetWidgetDescriptor(widget, "");
                XPSendMessageToWidget(widget, listbox_item_selected_msg, xpMode_UpChain,
                                      reinterpret_cast<std::intptr_t>(widget), -1);
            }
        }
        return 1;
    }

    int MouseWheel(int x, int y, int delta) {
        // Returning 0 leaves the message unhandled, so it can go to another widget.
        if (x < left || x > right || y < bottom || y > top) return 0;
        min = Get(listbox_scroll_min);
        max = Get(listbox_scroll_max);
        // One wheel notch moves 2 percent of the range, at least one row: a range of 200 gives 4,
        // a range of 10 rounds to 0 and becomes 1.
        const int step =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(max - min) * 0.02f)));
        Set(listbox_slider_position, Limited(position + step * delta, min, max));
        return 1;
    }
};

int Dispatch(XPWidgetMessage message, XPWidgetID widget, std::intptr_t param1,
             std::intptr_t param2) {
    // Runs first so that a click that only brings the window to the front is consumed and selects
    // nothing in the list.
    if (XPUSelectIfNeeded(message, widget, param1, param2, 1)) return 1;
    ListBox box(widget);
    const auto* mouse = reinterpret_cast<const XPMouseState_t*>(param1);
    switch (message) {
        case xpMsg_Create: return box.Create();
        case xpMsg_Destroy: return box.Destroy();
        case xpMsg_DescriptorChanged: return 1;
        case xpMsg_PropertyChanged: return box.PropertyChanged();
        case xpMsg_Draw: return box.Draw();
        case xpMsg_MouseDown: return mouse ? box.MouseDown(mouse->x, mouse->y) : 0;
        case xpMsg_MouseDrag: return mouse ? box.MouseDrag(mouse->x, mouse->y) : 0;
        case xpMsg_MouseUp: return mouse ? box.MouseUp(mouse->x, mouse->y) : 0;
        case xpMsg_MouseWheel: return mouse ? box.MouseWheel(mouse->x, mouse->y, mouse->delta) : 0;
        default: return 0;
    }
}

}  // namespace

// Appends to whatever the record holds. "a;;b" gives three items, the middle one empty, while
// "a;b;" gives two, since nothing is left after the last semicolon; null or empty text adds none.
void XPListBoxFillWithData(XPListBoxData_t* data, const char* text, int width) {
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        const std::size_t cut = rest.find(';');
        AddItem(*data, rest.substr(0, cut), width);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
}

int XPListBoxProc(XPWidgetMessage message, XPWidgetID widget, std::intptr_t param1,
                  std::intptr_t param2) {
    return Guarded(0, [&] { return Dispatch(message, widget, param1, param2); });
}

// The 0 makes the list a child of container rather than a root; the items from descriptor are
// already loaded on return, because Create runs inside this call.
XPWidgetID XPCreateListBox(int left, int top, int right, int bottom, int visible,
                           const char* descriptor, XPWidgetID container) {
    return Guarded(XPWidgetID{}, [&] {
        return XPCreateCustomWidget(left, top, right, bottom, visible, descriptor, 0, container,
                                    XPListBoxProc);
    });
}
