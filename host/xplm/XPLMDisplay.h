/* XPLMDisplay.h: our own declarations of the simulator's window and screen API, written from its
 * published facts. */
#ifndef ULVARON_HOST_XPLMDISPLAY_H
#define ULVARON_HOST_XPLMDISPLAY_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XPLMWindowID;

typedef int XPLMWindowPositioningMode;
enum {
    xplm_WindowPositionFree = 0,
    xplm_WindowCenterOnMonitor = 1,
    xplm_WindowFullScreenOnMonitor = 2,
    xplm_WindowFullScreenOnAllMonitors = 3,
    xplm_WindowPopOut = 4,
    xplm_WindowVR = 5
};

/* Global desktop coordinates grow upward, so top exceeds bottom, and left or bottom may be nonzero
   or negative with several monitors. */
XPLM_API void XPLMGetScreenBoundsGlobal(int* outLeft, int* outTop, int* outRight, int* outBottom);
XPLM_API void XPLMGetMouseLocationGlobal(int* outX, int* outY);
/* inMonitorIndex matters for the modes tied to one monitor; -1 stands for the main one. */
XPLM_API void XPLMSetWindowPositioningMode(XPLMWindowID inWindowID,
                                           XPLMWindowPositioningMode inPositioningMode,
                                           int inMonitorIndex);

#ifdef __cplusplus
}
#endif

#endif
