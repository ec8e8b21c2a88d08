/* XPLMGraphics.h: our own declarations of the simulator's graphics API (local coordinates,
 * fonts, text and box drawing), written from its published facts. */
#ifndef ULVARON_HOST_XPLMGRAPHICS_H
#define ULVARON_HOST_XPLMGRAPHICS_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

XPLM_API void XPLMWorldToLocal(double inLatitude, double inLongitude, double inAltitude,
                               double* outX, double* outY, double* outZ);

XPLM_API void XPLMDrawTranslucentDarkBox(int inLeft, int inTop, int inRight, int inBottom);

typedef int XPLMFontID;
enum {
    xplmFont_Basic = 0
};

XPLM_API void XPLMDrawString(float* inColorRGB, int inXOffset, int inYOffset, const char* inChar,
                             int* inWordWrapWidth, XPLMFontID inFontID);
XPLM_API void XPLMGetFontDimensions(XPLMFontID inFontID, int* outCharWidth, int* outCharHeight,
                                    int* outDigitsOnly);

#ifdef __cplusplus
}
#endif

#endif
