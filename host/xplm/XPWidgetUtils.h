/* XPWidgetUtils.h: our own declarations of the simulator's widget helper functions, written from
 * its published facts. */
#ifndef ULVARON_HOST_XPWIDGETUTILS_H
#define ULVARON_HOST_XPWIDGETUTILS_H

#include <stdint.h>

#include "XPLMDefs.h"
#include "XPWidgetDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

WIDGET_API int XPUSelectIfNeeded(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t inParam1,
                                 intptr_t inParam2, int inEatClick);

#ifdef __cplusplus
}
#endif

#endif
