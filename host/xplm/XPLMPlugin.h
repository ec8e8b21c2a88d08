/* XPLMPlugin.h: our own declarations of the simulator's plugin-management API (features,
 * messages), written from its published facts. */
#ifndef ULVARON_HOST_XPLMPLUGIN_H
#define ULVARON_HOST_XPLMPLUGIN_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define XPLM_MSG_PLANE_LOADED 102

XPLM_API void XPLMEnableFeature(const char* inFeature, int inEnable);

#ifdef __cplusplus
}
#endif

#endif
