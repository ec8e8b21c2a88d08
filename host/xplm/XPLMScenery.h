/* XPLMScenery.h: our own declarations of the simulator's scenery API (terrain probes, objects,
 * object placement), written from its published facts. */
#ifndef ULVARON_HOST_XPLMSCENERY_H
#define ULVARON_HOST_XPLMSCENERY_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int XPLMProbeType;
enum {
    xplm_ProbeY = 0
};

typedef int XPLMProbeResult;
/* A hit is zero, so compare the result with xplm_ProbeHitTerrain and do not test it as a boolean. */
enum {
    xplm_ProbeHitTerrain = 0,
    xplm_ProbeError = 1,
    xplm_ProbeMissed = 2
};

typedef void* XPLMProbeRef;

typedef struct {
    /* The caller sets this to sizeof(XPLMProbeInfo_t) before the probe call, which tells the
       simulator which layout it may fill. */
    int structSize;
    float locationX;
    float locationY;
    float locationZ;
    float normalX;
    float normalY;
    float normalZ;
    float velocityX;
    float velocityY;
    float velocityZ;
    int is_wet;
} XPLMProbeInfo_t;

XPLM_API XPLMProbeRef XPLMCreateProbe(XPLMProbeType inProbeType);
XPLM_API void XPLMDestroyProbe(XPLMProbeRef inProbe);
XPLM_API XPLMProbeResult XPLMProbeTerrainXYZ(XPLMProbeRef inProbe, float inX, float inY, float inZ,
                                             XPLMProbeInfo_t* outInfo);

typedef void* XPLMObjectRef;

typedef struct {
    /* Likewise set to the size of this struct before it is passed on. */
    int structSize;
    float x;
    float y;
    float z;
    float pitch;
    float heading;
    float roll;
} XPLMDrawInfo_t;

/* Returns null when the object cannot be loaded; each successful load needs its own
   XPLMUnloadObject. */
XPLM_API XPLMObjectRef XPLMLoadObject(const char* inPath);
XPLM_API void XPLMUnloadObject(XPLMObjectRef inObject);

#ifdef __cplusplus
}
#endif

#endif
