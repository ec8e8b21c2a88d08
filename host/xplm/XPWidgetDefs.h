/* XPWidgetDefs.h: our own declarations of the simulator's widget toolkit basics (types, mouse
 * state, dispatch modes, messages), written from its published facts. */
#ifndef ULVARON_HOST_XPWIDGETDEFS_H
#define ULVARON_HOST_XPWIDGETDEFS_H

#include <stdint.h>

#include "XPLMDefs.h"

#if defined(IBM) && (IBM + 0)
#if defined(XPWIDGETS)
/* XPWIDGETS marks a build of the widget library itself; users of the library get the import form. */
#define WIDGET_API __declspec(dllexport)
#else
#define WIDGET_API __declspec(dllimport)
#endif
#else /* LIN or APL */
#if defined(XPWIDGETS)
#define WIDGET_API ULVARON_XPLM_VISIBLE
#else
#define WIDGET_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XPWidgetID;

typedef int XPWidgetPropertyID;
enum {
    /* Properties of custom widgets start here so that they do not collide with the standard ones. */
    xpProperty_UserStart = 10000
};

/* Mouse messages carry a pointer to this in inParam1; delta has meaning for the wheel message. */
typedef struct {
    int x;
    int y;
    int button;
    int delta;
} XPMouseState_t;

typedef int XPDispatchMode;
enum {
    xpMode_Direct = 0,
    xpMode_UpChain = 1,
    xpMode_Recursive = 2,
    xpMode_DirectAllCallbacks = 3,
    xpMode_Once = 4
};

typedef int XPWidgetClass;

typedef int XPWidgetMessage;
enum {
    xpMsg_Create = 1,
    xpMsg_Destroy = 2,
    xpMsg_Paint = 3,
    xpMsg_Draw = 4,
    xpMsg_MouseDown = 8,
    xpMsg_MouseDrag = 9,
    xpMsg_MouseUp = 10,
    xpMsg_DescriptorChanged = 18,
    xpMsg_PropertyChanged = 19,
    xpMsg_MouseWheel = 20,
    xpMsg_UserStart = 10000
};

/* A nonzero result means the message was handled, which ends its search for a handler in modes
   such as xpMode_UpChain. */
typedef int (*XPWidgetFunc_t)(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t inParam1,
                              intptr_t inParam2);

#ifdef __cplusplus
}
#endif

#endif
