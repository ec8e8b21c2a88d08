# Import libraries for a Windows build without the SDK: XPLM_64.a (for XPLM_64.dll) and
# XPWidgets_64.a (for XPWidgets_64.dll), made with dlltool from .def files that list the
# functions our own host/xplm/ headers declare: XPLM_API ones come from XPLM_64.dll,
# WIDGET_API ones from XPWidgets_64.dll, as in the simulator. They let the plugin link, so
# that a missing or misspelt API function fails here; the simulator brings the real DLLs.
include_guard(GLOBAL)

function(ulvaron_xplm_import_libs target)
  if(NOT CMAKE_DLLTOOL)
    find_program(CMAKE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  endif()
  # Our headers, under the SDK's names; a function added to one of them is in the next build.
  set(header_names
    XPLMDataAccess.h XPLMDefs.h XPLMDisplay.h XPLMGraphics.h XPLMInstance.h XPLMMenus.h
    XPLMNavigation.h XPLMPlanes.h XPLMPlugin.h XPLMProcessing.h XPLMScenery.h XPLMUtilities.h
    XPStandardWidgets.h XPUIGraphics.h XPWidgetDefs.h XPWidgetUtils.h XPWidgets.h)
  set(headers)
  foreach(name IN LISTS header_names)
    list(APPEND headers ${PROJECT_SOURCE_DIR}/host/xplm/${name})
  endforeach()
  string(REPLACE ";" "," header_arg "${headers}")
  set(out_dir ${CMAKE_BINARY_DIR}/xplm-import)
  set(libs)
  foreach(dll IN ITEMS XPLM_64 XPWidgets_64)
    if(dll STREQUAL "XPLM_64")
      set(macro XPLM_API)
    else()
      set(macro WIDGET_API)
    endif()
    add_custom_command(
      OUTPUT ${out_dir}/${dll}.def ${out_dir}/${dll}.a
      COMMAND ${CMAKE_COMMAND} -DMACRO=${macro} -DDLL=${dll}.dll -DHEADERS=${header_arg}
              -DOUTPUT=${out_dir}/${dll}.def -P ${PROJECT_SOURCE_DIR}/cmake/make-def.cmake
      COMMAND ${CMAKE_DLLTOOL} --input-def ${out_dir}/${dll}.def --dllname ${dll}.dll
              --output-lib ${out_dir}/${dll}.a
      DEPENDS ${headers} ${PROJECT_SOURCE_DIR}/cmake/make-def.cmake
      COMMENT "Import library ${dll}.a from the ${macro} functions of host/xplm/"
      VERBATIM)
    list(APPEND libs ${out_dir}/${dll}.a)
  endforeach()
  add_custom_target(xplm_import_libs DEPENDS ${libs})
  add_dependencies(${target} xplm_import_libs)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
