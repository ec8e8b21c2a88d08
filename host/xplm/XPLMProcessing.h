/* XPLMProcessing.h: our own declarations of the simulator's flight-loop callback API, written
 * from its published facts. */
#ifndef ULVARON_HOST_XPLMPROCESSING_H
#define ULVARON_HOST_XPLMPROCESSING_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef float (*XPLMFlightLoop_f)(float inElapsedSinceLastCall,
                                  float inElapsedTimeSinceLastFlightLoop, int inCounter,
                                  void* inRefcon);

XPLM_API void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval,
                                             void* inRefcon);
XPLM_API void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void* inRefcon);

#ifdef __cplusplus
}
#endif

#endif
