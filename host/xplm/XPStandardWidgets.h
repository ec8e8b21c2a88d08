/* XPStandardWidgets.h: our own declarations of the simulator's standard widget classes (main
 * window, button, caption) with their properties and messages, written from its published
 * facts. */
#ifndef ULVARON_HOST_XPSTANDARDWIDGETS_H
#define ULVARON_HOST_XPSTANDARDWIDGETS_H

#include "XPLMDefs.h"
#include "XPWidgetDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define xpWidgetClass_MainWindow 1

enum {
    xpProperty_MainWindowHasCloseBoxes = 1200
};

enum {
    xpMessage_CloseButtonPushed = 1200
};

enum {
    xpProperty_SubWindowType = 1200
};

#define xpWidgetClass_Button 3

enum {
    xpPushButton = 0,
    xpRadioButton = 1
};

enum {
    xpButtonBehaviorPushButton = 0,
    xpButtonBehaviorCheckBox = 1,
    xpButtonBehaviorRadioButton = 2
};

enum {
    xpProperty_ButtonType = 1300,
    xpProperty_ButtonBehavior = 1301,
    xpProperty_ButtonState = 1302
};

enum {
    xpMsg_PushButtonPressed = 1300,
    xpMsg_ButtonStateChanged = 1301
};

#define xpWidgetClass_Caption 6

#ifdef __cplusplus
}
#endif

#endif
