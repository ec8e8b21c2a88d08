/* XPLMInstance.h: our own declarations of the simulator's object-instance API, written from its
 * published facts. */
#ifndef ULVARON_HOST_XPLMINSTANCE_H
#define ULVARON_HOST_XPLMINSTANCE_H

#include "XPLMDefs.h"
#include "XPLMScenery.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XPLMInstanceRef;

XPLM_API XPLMInstanceRef XPLMCreateInstance(XPLMObjectRef obj, const char** datarefs);
XPLM_API void XPLMDestroyInstance(XPLMInstanceRef instance);
XPLM_API void XPLMInstanceSetPosition(XPLMInstanceRef instance, const XPLMDrawInfo_t* new_position,
                                      const float* data);

#ifdef __cplusplus
}
#endif

#endif
