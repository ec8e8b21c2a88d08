/* XPWidgets.h: our own declarations of the simulator's widget toolkit functions, written from
 * its published facts. */
#ifndef ULVARON_HOST_XPWIDGETS_H
#define ULVARON_HOST_XPWIDGETS_H

#include <stdint.h>

#include "XPLMDefs.h"
#include "XPLMDisplay.h"
#include "XPWidgetDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* With inIsRoot set, the widget gets its own window and inContainer is to be null; otherwise it
   lies inside inContainer. Coordinates are global, not relative to the parent. */
WIDGET_API XPWidgetID XPCreateWidget(int inLeft, int inTop, int inRight, int inBottom,
                                     int inVisible, const char* inDescriptor, int inIsRoot,
                                     XPWidgetID inContainer, XPWidgetClass inClass);
/* The callback already receives xpMsg_Create during this call, before the caller has the id. */
WIDGET_API XPWidgetID XPCreateCustomWidget(int inLeft, int inTop, int inRight, int inBottom,
                                           int inVisible, const char* inDescriptor, int inIsRoot,
                                           XPWidgetID inContainer, XPWidgetFunc_t inCallback);
/* Unless inDestroyChildren is nonzero, child widgets survive without a parent and remain the
   caller's to destroy. */
WIDGET_API void XPDestroyWidget(XPWidgetID inWidget, int inDestroyChildren);

WIDGET_API int XPSendMessageToWidget(XPWidgetID inWidget, XPWidgetMessage inMessage,
                                     XPDispatchMode inMode, intptr_t inParam1, intptr_t inParam2);

WIDGET_API void XPShowWidget(XPWidgetID inWidget);
WIDGET_API void XPHideWidget(XPWidgetID inWidget);
WIDGET_API int XPIsWidgetVisible(XPWidgetID inWidget);

WIDGET_API void XPGetWidgetGeometry(XPWidgetID inWidget, int* outLeft, int* outTop, int* outRight,
                                    int* outBottom);
WIDGET_API void XPSetWidgetGeometry(XPWidgetID inWidget, int inLeft, int inTop, int inRight,
                                    int inBottom);

WIDGET_API XPLMWindowID XPGetWidgetUnderlyingWindow(XPWidgetID inWidget);

WIDGET_API void XPSetWidgetDescriptor(XPWidgetID inWidget, const char* inDescriptor);
WIDGET_API int XPGetWidgetDescriptor(XPWidgetID inWidget, char* outDescriptor, int inMaxDescLength);

/* Sends the widget xpMsg_PropertyChanged, so a handler that sets properties can be entered again
   before the call returns. */
WIDGET_API void XPSetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty,
                                    intptr_t inValue);
/* A missing property reads as 0; pass inExists to tell it from a stored zero, or null when that
   does not matter. */
WIDGET_API intptr_t XPGetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty,
                                        int* inExists);

/* The new callback sees messages before those already attached. */
WIDGET_API void XPAddWidgetCallback(XPWidgetID inWidget, XPWidgetFunc_t inNewCallback);

#ifdef __cplusplus
}
#endif

#endif
