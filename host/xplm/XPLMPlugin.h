/* XPLMPlugin.h: our own declarations of the simulator's plugin-management API (plugin
 * identity, features, messages), written from its published facts. */
#ifndef ULVARON_HOST_XPLMPLUGIN_H
#define ULVARON_HOST_XPLMPLUGIN_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define XPLM_MSG_PLANE_LOADED 102

/* The calling plugin's id. */
XPLM_API XPLMPluginID XPLMGetMyID(void);
/* A plugin's name, the absolute path of its file, signature and description; each buffer
 * holds at least 256 characters, or is NULL to skip it. */
XPLM_API void XPLMGetPluginInfo(XPLMPluginID inPlugin, char* outName, char* outFilePath,
                                char* outSignature, char* outDescription);

XPLM_API void XPLMEnableFeature(const char* inFeature, int inEnable);

/* The id of the loaded plugin with that signature, or XPLM_NO_PLUGIN_ID. */
XPLM_API XPLMPluginID XPLMFindPluginBySignature(const char* inSignature);
/* Calls the plugin's XPluginReceiveMessage with the message and its parameter, at once. */
XPLM_API void XPLMSendMessageToPlugin(XPLMPluginID inPlugin, int inMessage, void* inParam);

#ifdef __cplusplus
}
#endif

#endif
