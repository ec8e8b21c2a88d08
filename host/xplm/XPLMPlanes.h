/* XPLMPlanes.h: our own declarations of the simulator's aircraft API, written from its published
 * facts. */
#ifndef ULVARON_HOST_XPLMPLANES_H
#define ULVARON_HOST_XPLMPLANES_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

XPLM_API void XPLMGetNthAircraftModel(int inIndex, char* outFileName, char* outPath);

#ifdef __cplusplus
}
#endif

#endif
