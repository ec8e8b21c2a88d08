/* XPLMDefs.h: our own declarations of the simulator's basic API definitions (platform and export
 * macros, plugin ids, mouse and cursor states), written from its published facts. */
#ifndef ULVARON_HOST_XPLMDEFS_H
#define ULVARON_HOST_XPLMDEFS_H

#if !defined(LIN) && !defined(IBM) && !defined(APL)
#error "Platform not defined!"
#endif

#if defined(IBM) && (IBM + 0)
#ifdef __cplusplus
#define PLUGIN_API extern "C" __declspec(dllexport)
#else
#define PLUGIN_API __declspec(dllexport)
#endif
#if defined(XPLM)
#define XPLM_API __declspec(dllexport)
#else
#define XPLM_API __declspec(dllimport)
#endif
#else /* LIN or APL */
#if defined(__GNUC__) && __GNUC__ >= 4
#define ULVARON_XPLM_VISIBLE __attribute__((visibility("default")))
#else
#define ULVARON_XPLM_VISIBLE
#endif
#ifdef __cplusplus
#define PLUGIN_API extern "C" ULVARON_XPLM_VISIBLE
#else
#define PLUGIN_API ULVARON_XPLM_VISIBLE
#endif
#if defined(XPLM)
#define XPLM_API ULVARON_XPLM_VISIBLE
#else
#define XPLM_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int XPLMPluginID;
#define XPLM_NO_PLUGIN_ID (-1)

typedef int XPLMMouseStatus;
enum {
    xplm_MouseDown = 1,
    xplm_MouseDrag = 2,
    xplm_MouseUp = 3
};

typedef int XPLMCursorStatus;
enum {
    xplm_CursorDefault = 0,
    xplm_CursorHidden = 1,
    xplm_CursorArrow = 2,
    xplm_CursorCustom = 3
};

#ifdef __cplusplus
}
#endif

#endif
