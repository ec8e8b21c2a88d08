// Checks our declarations in host/xplm/ against the simulator's published API facts: struct
// layouts, constant values and the exact type of every function and callback typedef.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <gtest/gtest.h>

#include "XPLMDataAccess.h"
#include "XPLMDefs.h"
#include "XPLMDisplay.h"
#include "XPLMGraphics.h"
#include "XPLMInstance.h"
#include "XPLMMenus.h"
#include "XPLMNavigation.h"
#include "XPLMPlanes.h"
#include "XPLMPlugin.h"
#include "XPLMProcessing.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"
#include "XPStandardWidgets.h"
#include "XPUIGraphics.h"
#include "XPWidgetDefs.h"
#include "XPWidgetUtils.h"
#include "XPWidgets.h"

namespace {

// This is exact identity without conversions: an alias counts as the type it names, while int and
// long differ even where both have 32 bits. The checks built on it run at compile time, so a wrong
// declaration stops the build before a test can run.
template <typename A, typename B>
constexpr bool same = std::is_same_v<A, B>;

// Opaque handles and int-typed ids.
static_assert(same<XPLMPluginID, int>);
static_assert(same<XPLMMouseStatus, int>);
static_assert(same<XPLMCursorStatus, int>);
// The opaque handles share the type void*, so the compiler cannot tell one kind from another: a
// menu id passed as a command compiles. Code that uses them has to keep the kinds apart.
static_assert(same<XPLMDataRef, void*>);
static_assert(same<XPLMDataTypeID, int>);
static_assert(same<XPLMCommandRef, void*>);
static_assert(same<XPLMCommandPhase, int>);
static_assert(same<XPLMMenuID, void*>);
static_assert(same<XPLMNavType, int>);
// This reference is an int and not a pointer, so a failed search has to be tested against
// XPLM_NAV_NOT_FOUND, which is -1, and not against null.
static_assert(same<XPLMNavRef, int>);
static_assert(same<XPLMObjectRef, void*>);
static_assert(same<XPLMInstanceRef, void*>);
static_assert(same<XPLMProbeType, int>);
static_assert(same<XPLMProbeResult, int>);
static_assert(same<XPLMProbeRef, void*>);
static_assert(same<XPLMFontID, int>);
static_assert(same<XPLMWindowID, void*>);
static_assert(same<XPLMWindowPositioningMode, int>);
static_assert(same<XPWidgetID, void*>);
// Widget property ids and messages are plain ints, which lets a widget use numbers of its own from
// xpProperty_UserStart and xpMsg_UserStart on without a cast.
static_assert(same<XPWidgetPropertyID, int>);
static_assert(same<XPWidgetMessage, int>);
static_assert(same<XPDispatchMode, int>);
static_assert(same<XPWidgetClass, int>);
static_assert(same<XPWindowStyle, int>);
static_assert(same<XPTrackStyle, int>);

// Callback typedefs.
static_assert(same<XPLMGetDatai_f, int (*)(void*)>);
// A getter and its setter differ in their parameters and result, so one given in place of the
// other does not compile.
static_assert(same<XPLMSetDatai_f, void (*)(void*, int)>);
static_assert(same<XPLMGetDataf_f, float (*)(void*)>);
static_assert(same<XPLMSetDataf_f, void (*)(void*, float)>);
static_assert(same<XPLMGetDatad_f, double (*)(void*)>);
static_assert(same<XPLMSetDatad_f, void (*)(void*, double)>);
// The last two ints are the offset and the count. Their types are the same, so nothing but care
// keeps them in order.
static_assert(same<XPLMGetDatavi_f, int (*)(void*, int*, int, int)>);
static_assert(same<XPLMSetDatavi_f, void (*)(void*, int*, int, int)>);
static_assert(same<XPLMGetDatavf_f, int (*)(void*, float*, int, int)>);
static_assert(same<XPLMSetDatavf_f, void (*)(void*, float*, int, int)>);
// Raw data has an untyped buffer, so here the offset and the count are in bytes and not in
// elements.
static_assert(same<XPLMGetDatab_f, int (*)(void*, void*, int, int)>);
static_assert(same<XPLMSetDatab_f, void (*)(void*, void*, int, int)>);
static_assert(same<XPLMCommandCallback_f, int (*)(XPLMCommandRef, XPLMCommandPhase, void*)>);
static_assert(same<XPLMMenuHandler_f, void (*)(void*, void*)>);
// The float result decides when the callback runs next. The return type matters as much as the
// parameters, because on the usual 64-bit platforms floats and ints come back in different
// registers.
static_assert(same<XPLMFlightLoop_f, float (*)(float, float, int, void*)>);
// Both parameters are as wide as a pointer because messages carry addresses in them, such as the
// widget in the list box's selection message. With int, the upper half would be lost on a 64-bit
// platform.
static_assert(same<XPWidgetFunc_t, int (*)(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t)>);

// XPLMPlugin.h / XPLMUtilities.h
static_assert(same<decltype(&XPLMEnableFeature), void (*)(const char*, int)>);
// decltype only names the function's type; it makes no call. The result, the parameter types and a
// const behind a pointer all count, but parameter names and a const on the parameter itself do
// not.
static_assert(same<decltype(&XPLMGetMyID), XPLMPluginID (*)()>);
static_assert(same<decltype(&XPLMFindPluginBySignature), XPLMPluginID (*)(const char*)>);
static_assert(same<decltype(&XPLMSendMessageToPlugin), void (*)(XPLMPluginID, int, void*)>);
static_assert(
    same<decltype(&XPLMGetPluginInfo), void (*)(XPLMPluginID, char*, char*, char*, char*)>);
// The call writes into the caller's buffer and is told no size, so the caller has to provide
// enough room.
static_assert(same<decltype(&XPLMGetSystemPath), void (*)(char*)>);
static_assert(same<decltype(&XPLMDebugString), void (*)(const char*)>);
static_assert(same<decltype(&XPLMCreateCommand), XPLMCommandRef (*)(const char*, const char*)>);
static_assert(same<decltype(&XPLMFindCommand), XPLMCommandRef (*)(const char*)>);
static_assert(same<decltype(&XPLMRegisterCommandHandler),
                   void (*)(XPLMCommandRef, XPLMCommandCallback_f, int, void*)>);
static_assert(same<decltype(&XPLMCommandOnce), void (*)(XPLMCommandRef)>);
// The parameters are those of the registration, because a handler is identified by command,
// function, phase flag and user pointer together. Removing it takes the same four values.
static_assert(same<decltype(&XPLMUnregisterCommandHandler),
                   void (*)(XPLMCommandRef, XPLMCommandCallback_f, int, void*)>);

// XPLMDataAccess.h
static_assert(same<decltype(&XPLMFindDataRef), XPLMDataRef (*)(const char*)>);
static_assert(same<decltype(&XPLMGetDatai), int (*)(XPLMDataRef)>);
static_assert(same<decltype(&XPLMGetDataf), float (*)(XPLMDataRef)>);
static_assert(same<decltype(&XPLMGetDatavi), int (*)(XPLMDataRef, int*, int, int)>);
static_assert(same<decltype(&XPLMGetDatavf), int (*)(XPLMDataRef, float*, int, int)>);
static_assert(same<decltype(&XPLMGetDatab), int (*)(XPLMDataRef, void*, int, int)>);
// The source pointer is not const, so a const buffer needs a cast at the call.
static_assert(same<decltype(&XPLMSetDatab), void (*)(XPLMDataRef, void*, int, int)>);
static_assert(same<decltype(&XPLMSetDatai), void (*)(XPLMDataRef, int)>);
static_assert(same<decltype(&XPLMSetDataf), void (*)(XPLMDataRef, float)>);
// Seventeen parameters: the name, the type mask, the writable flag, six pairs of getter and
// setter, and one user pointer each for reading and writing. The twelve callback types all differ,
// so two exchanged functions do not compile, while a null pointer fits any of these places.
static_assert(same<decltype(&XPLMRegisterDataAccessor),
                   XPLMDataRef (*)(const char*, XPLMDataTypeID, int, XPLMGetDatai_f, XPLMSetDatai_f,
                                   XPLMGetDataf_f, XPLMSetDataf_f, XPLMGetDatad_f, XPLMSetDatad_f,
                                   XPLMGetDatavi_f, XPLMSetDatavi_f, XPLMGetDatavf_f,
                                   XPLMSetDatavf_f, XPLMGetDatab_f, XPLMSetDatab_f, void*, void*)>);
static_assert(same<decltype(&XPLMUnregisterDataAccessor), void (*)(XPLMDataRef)>);

// XPLMMenus.h / XPLMProcessing.h / XPLMPlanes.h
static_assert(same<decltype(&XPLMFindPluginsMenu), XPLMMenuID (*)()>);
static_assert(same<decltype(&XPLMCreateMenu),
                   XPLMMenuID (*)(const char*, XPLMMenuID, int, XPLMMenuHandler_f, void*)>);
// The int returned is the item's index in the menu, which is what XPLMRemoveMenuItem takes.
static_assert(same<decltype(&XPLMAppendMenuItem), int (*)(XPLMMenuID, const char*, void*, int)>);
static_assert(same<decltype(&XPLMClearAllMenuItems), void (*)(XPLMMenuID)>);
static_assert(same<decltype(&XPLMRemoveMenuItem), void (*)(XPLMMenuID, int)>);
static_assert(same<decltype(&XPLMDestroyMenu), void (*)(XPLMMenuID)>);
static_assert(
    same<decltype(&XPLMRegisterFlightLoopCallback), void (*)(XPLMFlightLoop_f, float, void*)>);
static_assert(same<decltype(&XPLMUnregisterFlightLoopCallback), void (*)(XPLMFlightLoop_f, void*)>);
// Two buffers of the same type and no sizes: the order and the room are both up to the caller.
static_assert(same<decltype(&XPLMGetNthAircraftModel), void (*)(int, char*, char*)>);

// XPLMNavigation.h
static_assert(same<decltype(&XPLMFindNavAid),
                   XPLMNavRef (*)(const char*, const char*, float*, float*, int*, XPLMNavType)>);
// The three float pointers in a row have the same type, as do the three text buffers at the end,
// so exchanged arguments compile. The caller has to keep the order.
static_assert(
    same<decltype(&XPLMGetNavAidInfo), void (*)(XPLMNavRef, XPLMNavType*, float*, float*, float*,
                                                int*, float*, char*, char*, char*)>);

// XPLMScenery.h / XPLMInstance.h / XPLMGraphics.h
static_assert(same<decltype(&XPLMLoadObject), XPLMObjectRef (*)(const char*)>);
static_assert(same<decltype(&XPLMUnloadObject), void (*)(XPLMObjectRef)>);
// The second parameter is a list of dataref names that ends with a null pointer. Name i belongs to
// value i of the float array given to XPLMInstanceSetPosition, so both have to keep the same
// order.
static_assert(
    same<decltype(&XPLMCreateInstance), XPLMInstanceRef (*)(XPLMObjectRef, const char**)>);
static_assert(same<decltype(&XPLMInstanceSetPosition),
                   void (*)(XPLMInstanceRef, const XPLMDrawInfo_t*, const float*)>);
static_assert(same<decltype(&XPLMDestroyInstance), void (*)(XPLMInstanceRef)>);
static_assert(same<decltype(&XPLMCreateProbe), XPLMProbeRef (*)(XPLMProbeType)>);
// The probe info is filled in by the call and so is not const, unlike the draw info above. The
// point is given in floats, in local coordinates.
static_assert(same<decltype(&XPLMProbeTerrainXYZ),
                   XPLMProbeResult (*)(XPLMProbeRef, float, float, float, XPLMProbeInfo_t*)>);
static_assert(same<decltype(&XPLMDestroyProbe), void (*)(XPLMProbeRef)>);
static_assert(
    same<decltype(&XPLMWorldToLocal), void (*)(double, double, double, double*, double*, double*)>);
static_assert(same<decltype(&XPLMGetFontDimensions), void (*)(XPLMFontID, int*, int*, int*)>);
// The colour pointer is not const, so a constant colour array cannot be passed without a cast or a
// copy.
static_assert(
    same<decltype(&XPLMDrawString), void (*)(float*, int, int, const char*, int*, XPLMFontID)>);
static_assert(same<decltype(&XPLMDrawTranslucentDarkBox), void (*)(int, int, int, int)>);

// XPLMDisplay.h
static_assert(same<decltype(&XPLMGetScreenBoundsGlobal), void (*)(int*, int*, int*, int*)>);
static_assert(same<decltype(&XPLMGetMouseLocationGlobal), void (*)(int*, int*)>);
static_assert(same<decltype(&XPLMSetWindowPositioningMode),
                   void (*)(XPLMWindowID, XPLMWindowPositioningMode, int)>);

// Widgets
static_assert(same<decltype(&XPCreateWidget), XPWidgetID (*)(int, int, int, int, int, const char*,
                                                             int, XPWidgetID, XPWidgetClass)>);
// Only the last parameter differs from XPCreateWidget: a widget function in place of a class
// number. Mixing up the two calls therefore does not compile.
static_assert(
    same<decltype(&XPCreateCustomWidget),
         XPWidgetID (*)(int, int, int, int, int, const char*, int, XPWidgetID, XPWidgetFunc_t)>);
static_assert(same<decltype(&XPDestroyWidget), void (*)(XPWidgetID, int)>);
// The value is as wide as a pointer because a widget can keep an address in a property, as the
// list box does with its record in listbox_data. An int would cut that address on a 64-bit
// platform.
static_assert(
    same<decltype(&XPSetWidgetProperty), void (*)(XPWidgetID, XPWidgetPropertyID, intptr_t)>);
// The last parameter tells whether the property exists; the list box tests pass null because they
// need only the value.
static_assert(
    same<decltype(&XPGetWidgetProperty), intptr_t (*)(XPWidgetID, XPWidgetPropertyID, int*)>);
static_assert(same<decltype(&XPAddWidgetCallback), void (*)(XPWidgetID, XPWidgetFunc_t)>);
static_assert(same<decltype(&XPIsWidgetVisible), int (*)(XPWidgetID)>);
static_assert(same<decltype(&XPShowWidget), void (*)(XPWidgetID)>);
static_assert(same<decltype(&XPHideWidget), void (*)(XPWidgetID)>);
static_assert(same<decltype(&XPGetWidgetGeometry), void (*)(XPWidgetID, int*, int*, int*, int*)>);
// The values come in the same order as the getter's pointers: left, top, right, bottom. With y
// growing upwards, top is the larger of the two heights.
static_assert(same<decltype(&XPSetWidgetGeometry), void (*)(XPWidgetID, int, int, int, int)>);
static_assert(same<decltype(&XPGetWidgetUnderlyingWindow), XPLMWindowID (*)(XPWidgetID)>);
static_assert(same<decltype(&XPSetWidgetDescriptor), void (*)(XPWidgetID, const char*)>);
// Here the buffer's size is passed along, unlike in XPLMGetSystemPath, so a long text is cut and
// does not overrun the buffer.
static_assert(same<decltype(&XPGetWidgetDescriptor), int (*)(XPWidgetID, char*, int)>);
static_assert(same<decltype(&XPSendMessageToWidget),
                   int (*)(XPWidgetID, XPWidgetMessage, XPDispatchMode, intptr_t, intptr_t)>);
static_assert(same<decltype(&XPUSelectIfNeeded),
                   int (*)(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t, int)>);
static_assert(same<decltype(&XPDrawWindow), void (*)(int, int, int, int, XPWindowStyle)>);
static_assert(
    same<decltype(&XPDrawTrack), void (*)(int, int, int, int, int, int, int, XPTrackStyle, int)>);
// The first eight parameters are those of XPDrawTrack, so the same arguments measure the track
// that is drawn. The outputs are the vertical flag and the five region sizes, all of one pointer
// type, so their order rests on the caller.
static_assert(
    same<decltype(&XPGetTrackMetrics), void (*)(int, int, int, int, int, int, int, XPTrackStyle,
                                                int*, int*, int*, int*, int*, int*)>);

// Field types: a same-sized slip (float for int, short padded to int) keeps every offset.
template <typename... T>
constexpr bool all_float = (same<T, float> && ...);
// Naming a member inside decltype needs no object and gives the type it was declared with.
static_assert(same<decltype(XPLMDrawInfo_t::structSize), int>);
static_assert(all_float<decltype(XPLMDrawInfo_t::x), decltype(XPLMDrawInfo_t::y),
                        decltype(XPLMDrawInfo_t::z), decltype(XPLMDrawInfo_t::pitch),
                        decltype(XPLMDrawInfo_t::heading), decltype(XPLMDrawInfo_t::roll)>);
static_assert(same<decltype(XPLMProbeInfo_t::structSize), int>);
static_assert(all_float<decltype(XPLMProbeInfo_t::locationX), decltype(XPLMProbeInfo_t::locationY),
                        decltype(XPLMProbeInfo_t::locationZ), decltype(XPLMProbeInfo_t::normalX),
                        decltype(XPLMProbeInfo_t::normalY), decltype(XPLMProbeInfo_t::normalZ),
                        decltype(XPLMProbeInfo_t::velocityX), decltype(XPLMProbeInfo_t::velocityY),
                        decltype(XPLMProbeInfo_t::velocityZ)>);
static_assert(same<decltype(XPLMProbeInfo_t::is_wet), int>);
// Four ints in a row make up the 16 bytes that the layout test expects.
static_assert(same<decltype(XPMouseState_t::x), int> && same<decltype(XPMouseState_t::y), int> &&
              same<decltype(XPMouseState_t::button), int> &&
              same<decltype(XPMouseState_t::delta), int>);

// One row of the layout table. The name is there for the failure message, since the two numbers
// alone would not tell which field is wrong.
struct Layout {
    const char* name;
    std::size_t value;
    std::size_t expected;
};

TEST(XplmAbi, StructLayoutsMatchTheSimulator) {
    // The draw info is an int and six floats, 7 * 4 = 28 bytes. The probe info is an int, nine
    // floats and an int, 11 * 4 = 44 bytes. The sizes are checked along with the offsets because a
    // field added at the end would leave every offset as it is.
    const Layout cases[] = {
        {"sizeof XPLMDrawInfo_t", sizeof(XPLMDrawInfo_t), 28},
        {"XPLMDrawInfo_t.structSize", offsetof(XPLMDrawInfo_t, structSize), 0},
        {"XPLMDrawInfo_t.x", offsetof(XPLMDrawInfo_t, x), 4},
        {"XPLMDrawInfo_t.y", offsetof(XPLMDrawInfo_t, y), 8},
        {"XPLMDrawInfo_t.z", offsetof(XPLMDrawInfo_t, z), 12},
        {"XPLMDrawInfo_t.pitch", offsetof(XPLMDrawInfo_t, pitch), 16},
        {"XPLMDrawInfo_t.heading", offsetof(XPLMDrawInfo_t, heading), 20},
        {"XPLMDrawInfo_t.roll", offsetof(XPLMDrawInfo_t, roll), 24},

        {"sizeof XPLMProbeInfo_t", sizeof(XPLMProbeInfo_t), 44},
        {"XPLMProbeInfo_t.structSize", offsetof(XPLMProbeInfo_t, structSize), 0},
        {"XPLMProbeInfo_t.locationX", offsetof(XPLMProbeInfo_t, locationX), 4},
        {"XPLMProbeInfo_t.locationY", offsetof(XPLMProbeInfo_t, locationY), 8},
        {"XPLMProbeInfo_t.locationZ", offsetof(XPLMProbeInfo_t, locationZ), 12},
        {"XPLMProbeInfo_t.normalX", offsetof(XPLMProbeInfo_t, normalX), 16},
        {"XPLMProbeInfo_t.normalY", offsetof(XPLMProbeInfo_t, normalY), 20},
        {"XPLMProbeInfo_t.normalZ", offsetof(XPLMProbeInfo_t, normalZ), 24},
        {"XPLMProbeInfo_t.velocityX", offsetof(XPLMProbeInfo_t, velocityX), 28},
        {"XPLMProbeInfo_t.velocityY", offsetof(XPLMProbeInfo_t, velocityY), 32},
        {"XPLMProbeInfo_t.velocityZ", offsetof(XPLMProbeInfo_t, velocityZ), 36},
        {"XPLMProbeInfo_t.is_wet", offsetof(XPLMProbeInfo_t, is_wet), 40},

        {"sizeof XPMouseState_t", sizeof(XPMouseState_t), 16},
        {"XPMouseState_t.x", offsetof(XPMouseState_t, x), 0},
        {"XPMouseState_t.y", offsetof(XPMouseState_t, y), 4},
        {"XPMouseState_t.button", offsetof(XPMouseState_t, button), 8},
        {"XPMouseState_t.delta", offsetof(XPMouseState_t, delta), 12},
    };
    for (const Layout& c : cases) {
        // An expectation does not end the test, so one run lists each field that is off.
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

struct Constant {
    const char* name;
    // A wide signed type takes enumerators and macros alike and keeps negative values such as -1.
    long long value;
    long long expected;
};

// The # operator takes the argument as written, so a failure prints XPLM_NO_PLUGIN_ID and not its
// value, even if the name is a macro. The cast lets plain numbers and enumerators share one table.
#define ULVARON_CONSTANT(name, expected) \
    { #name, static_cast < long long>(name), expected }

TEST(XplmAbi, ConstantsMatchTheSimulator) {
    // Equal numbers in this table are no slip: 1200 is the main window's close box property, the
    // subwindow's type property and a message. Messages and properties are numbered separately,
    // and a property number has its meaning within a widget class. The data types are powers of
    // two so that they combine in one mask: int and float together are 1 + 2 = 3.
    const Constant cases[] = {
        ULVARON_CONSTANT(XPLM_NO_PLUGIN_ID, -1),
        ULVARON_CONSTANT(xplm_MouseDown, 1),
        ULVARON_CONSTANT(xplm_MouseDrag, 2),
        ULVARON_CONSTANT(xplm_MouseUp, 3),
        ULVARON_CONSTANT(xplm_CursorDefault, 0),
        ULVARON_CONSTANT(xplm_CursorHidden, 1),
        ULVARON_CONSTANT(xplm_CursorArrow, 2),
        ULVARON_CONSTANT(xplm_CursorCustom, 3),

        ULVARON_CONSTANT(XPLM_MSG_PLANE_LOADED, 102),
        ULVARON_CONSTANT(xplm_CommandBegin, 0),
        ULVARON_CONSTANT(xplm_CommandContinue, 1),
        ULVARON_CONSTANT(xplm_CommandEnd, 2),

        ULVARON_CONSTANT(xplmType_Unknown, 0),
        ULVARON_CONSTANT(xplmType_Int, 1),
        ULVARON_CONSTANT(xplmType_Float, 2),
        ULVARON_CONSTANT(xplmType_Double, 4),
        ULVARON_CONSTANT(xplmType_FloatArray, 8),
        ULVARON_CONSTANT(xplmType_IntArray, 16),
        ULVARON_CONSTANT(xplmType_Data, 32),

        ULVARON_CONSTANT(xplm_Nav_Airport, 1),
        ULVARON_CONSTANT(XPLM_NAV_NOT_FOUND, -1),

        ULVARON_CONSTANT(xplm_ProbeY, 0),
        ULVARON_CONSTANT(xplm_ProbeHitTerrain, 0),
        ULVARON_CONSTANT(xplm_ProbeError, 1),
        ULVARON_CONSTANT(xplm_ProbeMissed, 2),
        ULVARON_CONSTANT(xplmFont_Basic, 0),

        ULVARON_CONSTANT(xplm_WindowPositionFree, 0),
        ULVARON_CONSTANT(xplm_WindowCenterOnMonitor, 1),
        ULVARON_CONSTANT(xplm_WindowFullScreenOnMonitor, 2),
        ULVARON_CONSTANT(xplm_WindowFullScreenOnAllMonitors, 3),
        ULVARON_CONSTANT(xplm_WindowPopOut, 4),
        ULVARON_CONSTANT(xplm_WindowVR, 5),

        ULVARON_CONSTANT(xpMode_Direct, 0),
        ULVARON_CONSTANT(xpMode_UpChain, 1),
        ULVARON_CONSTANT(xpMode_Recursive, 2),
        ULVARON_CONSTANT(xpMode_DirectAllCallbacks, 3),
        ULVARON_CONSTANT(xpMode_Once, 4),
        ULVARON_CONSTANT(xpMsg_Create, 1),
        ULVARON_CONSTANT(xpMsg_Destroy, 2),
        ULVARON_CONSTANT(xpMsg_Paint, 3),
        ULVARON_CONSTANT(xpMsg_Draw, 4),
        ULVARON_CONSTANT(xpMsg_MouseDown, 8),
        ULVARON_CONSTANT(xpMsg_MouseDrag, 9),
        ULVARON_CONSTANT(xpMsg_MouseUp, 10),
        ULVARON_CONSTANT(xpMsg_DescriptorChanged, 18),
        ULVARON_CONSTANT(xpMsg_PropertyChanged, 19),
        ULVARON_CONSTANT(xpMsg_MouseWheel, 20),
        ULVARON_CONSTANT(xpMsg_UserStart, 10000),
        ULVARON_CONSTANT(xpProperty_UserStart, 10000),

        ULVARON_CONSTANT(xpWidgetClass_MainWindow, 1),
        ULVARON_CONSTANT(xpWidgetClass_Button, 3),
        ULVARON_CONSTANT(xpWidgetClass_Caption, 6),
        ULVARON_CONSTANT(xpProperty_MainWindowHasCloseBoxes, 1200),
        ULVARON_CONSTANT(xpMessage_CloseButtonPushed, 1200),
        ULVARON_CONSTANT(xpProperty_SubWindowType, 1200),
        ULVARON_CONSTANT(xpProperty_ButtonType, 1300),
        ULVARON_CONSTANT(xpProperty_ButtonBehavior, 1301),
        ULVARON_CONSTANT(xpProperty_ButtonState, 1302),
        ULVARON_CONSTANT(xpPushButton, 0),
        ULVARON_CONSTANT(xpRadioButton, 1),
        ULVARON_CONSTANT(xpButtonBehaviorPushButton, 0),
        ULVARON_CONSTANT(xpButtonBehaviorCheckBox, 1),
        ULVARON_CONSTANT(xpButtonBehaviorRadioButton, 2),
        ULVARON_CONSTANT(xpMsg_PushButtonPressed, 1300),
        ULVARON_CONSTANT(xpMsg_ButtonStateChanged, 1301),

        ULVARON_CONSTANT(xpWindow_ListView, 5),
        ULVARON_CONSTANT(xpTrack_ScrollBar, 0),
    };
    for (const Constant& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

#undef ULVARON_CONSTANT

}  // namespace
