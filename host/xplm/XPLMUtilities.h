/* XPLMUtilities.h: our own declarations of the simulator's utility API (system path, log,
 * commands), written from its published facts. */
#ifndef ULVARON_HOST_XPLMUTILITIES_H
#define ULVARON_HOST_XPLMUTILITIES_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The buffer must hold at least 512 characters, since the call takes no size. */
XPLM_API void XPLMGetSystemPath(char* outSystemPath);
XPLM_API void XPLMDebugString(const char* inString);

typedef void* XPLMCommandRef;

typedef int XPLMCommandPhase;
/* A held command sends one begin, then continue repeatedly, then one end. */
enum {
    xplm_CommandBegin = 0,
    xplm_CommandContinue = 1,
    xplm_CommandEnd = 2
};

/* Returning 1 lets the simulator and other handlers process the command too; 0 stops it here. */
typedef int (*XPLMCommandCallback_f)(XPLMCommandRef inCommand, XPLMCommandPhase inPhase,
                                     void* inRefcon);

XPLM_API XPLMCommandRef XPLMFindCommand(const char* inName);
XPLM_API void XPLMCommandOnce(XPLMCommandRef inCommand);
XPLM_API XPLMCommandRef XPLMCreateCommand(const char* inName, const char* inDescription);
XPLM_API void XPLMRegisterCommandHandler(XPLMCommandRef inCommand, XPLMCommandCallback_f inHandler,
                                         int inBefore, void* inRefcon);
/* Handler, inBefore and inRefcon must equal those used at registration, or the handler is not
   found. */
XPLM_API void XPLMUnregisterCommandHandler(XPLMCommandRef inComand, XPLMCommandCallback_f inHandler,
                                           int inBefore, void* inRefcon);

#ifdef __cplusplus
}
#endif

#endif
