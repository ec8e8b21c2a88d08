# The plugin built against the X-Plane SDK at ULVARON_XPSDK_DIR, laid out as published:
#   CHeaders/XPLM, CHeaders/Widgets   the API headers, in place of host/xplm/
#   Libraries/Win                     XPLM_64.lib, XPWidgets_64.lib (linked on Windows)
#   Libraries/Mac                     XPLM.framework, XPWidgets.framework (linked on macOS)
# Linux has no libraries to link: the simulator resolves the API when it loads the plugin.
# Included by the top-level CMakeLists.txt, after the xplm_headers target exists.
get_filename_component(ULVARON_XPSDK_DIR "${ULVARON_XPSDK_DIR}" ABSOLUTE)
foreach(header IN ITEMS XPLM/XPLMDefs.h XPLM/XPLMDataAccess.h Widgets/XPWidgets.h)
  if(NOT EXISTS "${ULVARON_XPSDK_DIR}/CHeaders/${header}")
    message(FATAL_ERROR "ULVARON_XPSDK_DIR: no CHeaders/${header} in '${ULVARON_XPSDK_DIR}'; "
                        "give the SDK folder, the one that holds CHeaders/ and Libraries/")
  endif()
endforeach()

target_include_directories(xplm_headers INTERFACE
  ${ULVARON_XPSDK_DIR}/CHeaders/XPLM
  ${ULVARON_XPSDK_DIR}/CHeaders/Widgets)
# The API levels the plugin uses: X-Plane 11.10 and later.
target_compile_definitions(xplm_headers INTERFACE XPLM200=1 XPLM210=1 XPLM300=1 XPLM301=1 XPLM303=1)
message(STATUS "Ulvaron: building against the X-Plane SDK in ${ULVARON_XPSDK_DIR}")
