/*
 * Drives the plugin's window from outside, through its command, simulated mouse input and widget
 * properties. No widget is remembered between calls: each function looks up what it needs again.
 * ClickLine and WritePng don't open the window themselves, so Open comes first.
 */
#include "window_driver.h"

#include <vector>

#include "XPLMUtilities.h"
#include "XPListBox.h"
#include "XPWidgets.h"
#include "sim_host.h"
#include "window_png.h"

namespace window {
namespace {

// Knows the list by its carrying the listbox_visible_rows property, whatever that holds; the first
// such widget wins.
XPWidgetID ListBox() {
    for (XPWidgetID w : sim::Widgets()) {
        int exists = 0;
        XPGetWidgetProperty(w, listbox_visible_rows, &exists);
        if (exists) return w;
    }
    return nullptr;
}

int Property(XPWidgetID w, int property) {
    return static_cast<int>(XPGetWidgetProperty(w, property, nullptr));
}

}  // namespace

XPWidgetID MainWindow() { return sim::WidgetWithDescriptor("Ulvaron v3.0.0"); }

bool Open(std::string& error) {
    if (MainWindow() && XPIsWidgetVisible(MainWindow())) return true;
    XPLMCommandRef toggle = XPLMFindCommand("Ulvaron/toggle_ui");
    if (toggle) XPLMCommandOnce(toggle);
    // Looked up afresh, as the command may have just created the window; an unregistered command
    // ends here too.
    if (!MainWindow() || !XPIsWidgetVisible(MainWindow())) {
        error = "the plugin did not open its window";
        return false;
    }
    return true;
}

bool ClickLine(int line, std::string& error) {
    XPWidgetID list = ListBox();
    if (!list) {
        error = "the window has no stand list";
        return false;
    }
    int left, top, right, bottom;
    XPGetWidgetGeometry(list, &left, &top, &right, &bottom);
    const int rows = Property(list, listbox_visible_rows);
    // The first line shown is max - slider position; the wheel moves the slider.
    for (int turns = 0; turns < 10000; ++turns) {
        int first = Property(list, listbox_scroll_max) - Property(list, listbox_slider_position);
        int row = line - first;
        if (row >= 0 && row < rows) return sim::Click(left + 20, top - 12 * row - 6);
        sim::MouseWheel(left + 20, top - 6, row < 0 ? 1 : -1);
    }
    // Reached for a line beyond the list's ends, which no scrolling shows.
    error = "line " + std::to_string(line) + " cannot be scrolled into view";
    return false;
}

bool WritePng(const std::string& path, std::string& error) {
    XPWidgetID w = MainWindow();
    if (!w || !XPIsWidgetVisible(w)) {
        error = "the window is not shown";
        return false;
    }
    int left, top, right, bottom;
    XPGetWidgetGeometry(w, &left, &top, &right, &bottom);
    return WriteWindowPng(sim::DrawWidgets(), left, top, right, bottom, path, error);
}

}  // namespace window
