// The plugin's control window as a pilot's mouse uses it: opened with the plugin's toggle
// command, a stand picked by clicking its line in the list (scrolling with the wheel to
// reach it), and drawn into a picture.
#pragma once

#include <string>

#include "XPWidgetDefs.h"

namespace window {

// The main window, or null before the plugin made it.
XPWidgetID MainWindow();

// Shows the window through "Ulvaron/toggle_ui" unless it is shown already.
bool Open(std::string& error);

// Clicks list line `line` (0 is "Automatic", stand i is line i + 1).
bool ClickLine(int line, std::string& error);

// Writes what the window shows as a PNG file.
bool WritePng(const std::string& path, std::string& error);

}  // namespace window
