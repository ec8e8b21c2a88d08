/* XPLMNavigation.h: our own declarations of the simulator's navigation database API, written
 * from its published facts. */
#ifndef ULVARON_HOST_XPLMNAVIGATION_H
#define ULVARON_HOST_XPLMNAVIGATION_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int XPLMNavType;
enum {
    xplm_Nav_Airport = 1
};

typedef int XPLMNavRef;
/* A failed search yields this negative value, so a test against zero would not detect it. */
#define XPLM_NAV_NOT_FOUND -1

/* inLat and inLon are inputs despite being pointers: given both, the search returns the nearest
   match; null leaves a filter out. */
XPLM_API XPLMNavRef XPLMFindNavAid(const char* inNameFragment, const char* inIDFragment,
                                   float* inLat, float* inLon, int* inFrequency,
                                   XPLMNavType inType);
/* Outputs the caller does not need can be null. */
XPLM_API void XPLMGetNavAidInfo(XPLMNavRef inRef, XPLMNavType* outType, float* outLatitude,
                                float* outLongitude, float* outHeight, int* outFrequency,
                                float* outHeading, char* outID, char* outName, char* outReg);

#ifdef __cplusplus
}
#endif

#endif
