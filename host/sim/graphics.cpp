// Drawing: the recorded calls of XPLMGraphics and XPUIGraphics, the basic font, the scroll
// bar's metrics, and the drawing of every visible widget tree.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "XPLMGraphics.h"
#include "XPUIGraphics.h"
#include "widgets.h"

namespace {

using sim::DrawCall;
using sim::internal::LogAndContinue;
using sim::internal::TheWorld;

// A scroll bar's end buttons and its thumb, each along the bar.
constexpr int kTrackPartSize = 16;

// Bounds given by any two opposite corners.
DrawCall Box(DrawCall::Kind kind, int x1, int y1, int x2, int y2) {
    DrawCall call;
    call.kind = kind;
    call.left = std::min(x1, x2);
    call.right = std::max(x1, x2);
    call.bottom = std::min(y1, y2);
    call.top = std::max(y1, y2);
    return call;
}

// A widget, unless it is hidden, then its children, each in the order of its creation.
void DrawTree(XPWidgetID id) {
    const sim::internal::Widget* w = sim::internal::FindWidget(id);
    if (!w || !w->visible) return;
    std::vector<XPWidgetID> children = w->children;  // the drawing may add widgets
    sim::internal::Dispatch(id, xpMsg_Draw, xpMode_Direct, 0, 0);
    for (XPWidgetID child : children) DrawTree(child);
}

}  // namespace

namespace sim {

std::vector<DrawCall> DrawWidgets() {
    auto& world = internal::TheWorld();
    world.draw_calls.clear();
    std::vector<XPWidgetID> roots;
    for (const auto& [number, widget] : world.widgets)
        if (widget.is_root) roots.push_back(reinterpret_cast<XPWidgetID>(number));
    for (XPWidgetID root : roots) DrawTree(root);
    return internal::TheWorld().draw_calls;
}

}  // namespace sim

void XPLMDrawTranslucentDarkBox(int inLeft, int inTop, int inRight, int inBottom) {
    LogAndContinue("XPLMDrawTranslucentDarkBox", [&] {
        sim::internal::Record(Box(DrawCall::kDarkBox, inLeft, inTop, inRight, inBottom));
    });
}

void XPLMDrawString(float* inColorRGB, int inXOffset, int inYOffset, const char* inChar,
                    int* /*inWordWrapWidth*/, XPLMFontID /*inFontID*/) {
    LogAndContinue("XPLMDrawString", [&] {
        if (inChar) sim::internal::RecordString(inXOffset, inYOffset, inChar, inColorRGB);
    });
}

void XPLMGetFontDimensions(XPLMFontID /*inFontID*/, int* outCharWidth, int* outCharHeight,
                           int* outDigitsOnly) {
    // Every font measures as the basic one.
    LogAndContinue("XPLMGetFontDimensions", [&] {
        if (outCharWidth) *outCharWidth = sim::internal::kCharWidth;
        if (outCharHeight) *outCharHeight = sim::internal::kCharHeight;
        if (outDigitsOnly) *outDigitsOnly = 0;
    });
}

void XPDrawWindow(int inX1, int inY1, int inX2, int inY2, XPWindowStyle inStyle) {
    LogAndContinue("XPDrawWindow", [&] {
        DrawCall call = Box(DrawCall::kWindow, inX1, inY1, inX2, inY2);
        call.style = inStyle;
        sim::internal::Record(call);
    });
}

void XPDrawTrack(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue,
                 XPTrackStyle inTrackStyle, int inLit) {
    LogAndContinue("XPDrawTrack", [&] {
        DrawCall call = Box(DrawCall::kTrack, inX1, inY1, inX2, inY2);
        call.style = inTrackStyle;
        call.min = inMin;
        call.max = inMax;
        call.value = inValue;
        call.lit = inLit;
        sim::internal::Record(call);
    });
}

// Along the bar (bottom to top, or left to right): down button, down page, thumb, up page,
// up button. The pages share what the buttons and the thumb leave by the value's place in
// min..max, so the thumb sits at the bottom (left) end at min and at the top (right) at max.
void XPGetTrackMetrics(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue,
                       XPTrackStyle /*inTrackStyle*/, int* outIsVertical, int* outDownBtnSize,
                       int* outDownPageSize, int* outThumbSize, int* outUpPageSize,
                       int* outUpBtnSize) {
    LogAndContinue("XPGetTrackMetrics", [&] {
        int width = std::abs(inX2 - inX1);
        int height = std::abs(inY2 - inY1);
        bool vertical = height > width;
        int length = vertical ? height : width;
        int button = std::min(kTrackPartSize, length / 2);
        int thumb = std::min(kTrackPartSize, length - 2 * button);
        int rest = length - 2 * button - thumb;
        int down_page = 0;
        if (inMax != inMin) {
            std::int64_t range = static_cast<std::int64_t>(inMax) - inMin;
            std::int64_t place = std::clamp<std::int64_t>(
                static_cast<std::int64_t>(inValue) - inMin, std::min<std::int64_t>(0, range),
                std::max<std::int64_t>(0, range));
            down_page = static_cast<int>(rest * place / range);
        }
        if (outIsVertical) *outIsVertical = vertical ? 1 : 0;
        if (outDownBtnSize) *outDownBtnSize = button;
        if (outDownPageSize) *outDownPageSize = down_page;
        if (outThumbSize) *outThumbSize = thumb;
        if (outUpPageSize) *outUpPageSize = rest - down_page;
        if (outUpBtnSize) *outUpBtnSize = button;
    });
}
