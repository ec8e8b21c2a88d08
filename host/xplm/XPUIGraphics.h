/* XPUIGraphics.h: our own declarations of the simulator's user-interface drawing functions
 * (window backgrounds, tracks), written from its published facts. */
#ifndef ULVARON_HOST_XPUIGRAPHICS_H
#define ULVARON_HOST_XPUIGRAPHICS_H

#include "XPLMDefs.h"
#include "XPWidgetDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int XPWindowStyle;
enum {
    xpWindow_ListView = 5
};

/* Corners go lower left first, then upper right, unlike the left, top, right, bottom order of the
   widget calls. */
WIDGET_API void XPDrawWindow(int inX1, int inY1, int inX2, int inY2, XPWindowStyle inStyle);

typedef int XPTrackStyle;
enum {
    xpTrack_ScrollBar = 0
};

/* inLit draws the thumb highlighted; inValue places it between inMin and inMax. */
WIDGET_API void XPDrawTrack(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax,
                            int inValue, XPTrackStyle inTrackStyle, int inLit);
/* Takes the same geometry and range as XPDrawTrack, so hit tests match the drawn track; the sizes
   run along its long axis. */
WIDGET_API void XPGetTrackMetrics(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax,
                                  int inValue, XPTrackStyle inTrackStyle, int* outIsVertical,
                                  int* outDownBtnSize, int* outDownPageSize, int* outThumbSize,
                                  int* outUpPageSize, int* outUpBtnSize);

#ifdef __cplusplus
}
#endif

#endif
