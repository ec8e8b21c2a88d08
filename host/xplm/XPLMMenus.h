/* XPLMMenus.h: our own declarations of the simulator's menu API, written from its published
 * facts. */
#ifndef ULVARON_HOST_XPLMMENUS_H
#define ULVARON_HOST_XPLMMENUS_H

#include "XPLMDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XPLMMenuID;

/* inMenuRef is the pointer given to XPLMCreateMenu and inItemRef the one given to
   XPLMAppendMenuItem, so one handler can serve several items. */
typedef void (*XPLMMenuHandler_f)(void* inMenuRef, void* inItemRef);

XPLM_API XPLMMenuID XPLMFindPluginsMenu(void);
XPLM_API XPLMMenuID XPLMCreateMenu(const char* inName, XPLMMenuID inParentMenu, int inParentItem,
                                   XPLMMenuHandler_f inHandler, void* inMenuRef);
/* Returns the new item's index, which XPLMRemoveMenuItem and inParentItem expect; removing an item
   moves the later ones down by one index. */
XPLM_API int XPLMAppendMenuItem(XPLMMenuID inMenu, const char* inItemName, void* inItemRef,
                                int inDeprecatedAndIgnored);
XPLM_API void XPLMClearAllMenuItems(XPLMMenuID inMenuID);
XPLM_API void XPLMRemoveMenuItem(XPLMMenuID inMenu, int inIndex);
XPLM_API void XPLMDestroyMenu(XPLMMenuID inMenuID);

#ifdef __cplusplus
}
#endif

#endif
