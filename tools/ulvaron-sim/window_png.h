// Pictures of what a pilot sees of the widget windows: the drawing calls the substitute host
// recorded (sim::DrawCall) rendered into RGBA pixels, and written as PNG.
//
// Screen coordinates are global, y up. A pixel (x, y) is the unit square from x to x + 1 and
// y to y + 1, so bounds (left, top, right, bottom) cover right - left columns and
// top - bottom rows; either corner order of a call's bounds is accepted. The area rendered
// has row 0 at its top (pixel row top - 1) and column 0 at its left.
//
// Calls draw in order, each over the earlier ones:
// - kWindow: style sim::kMainWindowStyle, a grey window with a light border, an 18-pixel
//   title bar and a close box at the top right (its title is a separate kString); style 5
//   (list view), a light panel with a dark border; any other style, a mid-grey panel.
// - kTrack: a scroll bar (style 0) with arrow buttons of 16 pixels at its ends and a thumb
//   placed by value between min and max: value == max puts it at the top end of a vertical
//   bar (taller than wide) and at the right end of a horizontal one. A lit thumb is brighter.
//   Other styles draw the trough and thumb without buttons.
// - kDarkBox: its bounds at half their brightness.
// - kString: bitmap_font glyphs in its colour; the cell of each byte is 7 pixels wide, from
//   x on, and spans y - 2 to y + 8, so the baseline is pixel row y.
// - kButton: type 1, a radio button of 12 pixels across at the centre of its bounds, its
//   middle filled while value is 1; any other type, a raised push button face (its text is a
//   separate kString).
#pragma once

#include <string>
#include <vector>

#include "sim_host.h"

// The area (left, top, right, bottom) as row-major RGBA, width x height, top row first, fully
// opaque; what no call covers has the background colour. Empty when the area is empty or
// wider or taller than kMaxPictureSide.
std::vector<unsigned char> RenderWindow(const std::vector<sim::DrawCall>& calls, int left, int top,
                                        int right, int bottom);

// RenderWindow written as a PNG file at `path`. False with `error` set when the area cannot be
// rendered or the file cannot be written.
bool WriteWindowPng(const std::vector<sim::DrawCall>& calls, int left, int top, int right,
                    int bottom, const std::string& path, std::string& error);

namespace window_png {

constexpr int kMaxPictureSide = 16384;

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The colours the renderer paints with.
constexpr Rgb kBackground{0x20, 0x24, 0x28};
constexpr Rgb kWindowBody{0x5a, 0x64, 0x70};
constexpr Rgb kWindowBorder{0x9a, 0xa4, 0xb0};
constexpr Rgb kTitleBar{0x46, 0x4f, 0x5b};
constexpr Rgb kCloseBox{0x6a, 0x74, 0x80};
constexpr Rgb kCloseMark{0xe6, 0xea, 0xee};
constexpr Rgb kListPanel{0xe8, 0xe8, 0xe0};
constexpr Rgb kListBorder{0x30, 0x36, 0x3e};
constexpr Rgb kPanel{0x80, 0x84, 0x88};
constexpr Rgb kPanelBorder{0x54, 0x58, 0x5c};
constexpr Rgb kTrough{0x9c, 0xa4, 0xac};
constexpr Rgb kTrackEdge{0x30, 0x36, 0x3e};
constexpr Rgb kArrowButton{0xc4, 0xcc, 0xd4};
constexpr Rgb kArrow{0x2a, 0x30, 0x38};
constexpr Rgb kThumb{0xc8, 0xd0, 0xd8};
constexpr Rgb kThumbLit{0xf4, 0xf8, 0xff};
constexpr Rgb kButtonFace{0x74, 0x82, 0x92};
constexpr Rgb kButtonLight{0xc8, 0xd2, 0xdc};
constexpr Rgb kButtonShadow{0x3a, 0x42, 0x4c};
constexpr Rgb kRadioRing{0x20, 0x26, 0x2c};
constexpr Rgb kRadioInside{0xdc, 0xe2, 0xe8};
constexpr Rgb kRadioDot{0x1c, 0x3c, 0x70};

// Sizes the pictures are drawn with.
constexpr int kTitleBarHeight = 18;  // from the main window's top edge, its border included
constexpr int kArrowButtonSize = 16;
constexpr int kThumbLength = 20;
constexpr int kRadioDiameter = 12;
constexpr int kRadioDotDiameter = 6;

}  // namespace window_png
