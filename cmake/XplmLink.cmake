# ulvaron_link_xplm(<target>): links the plugin module <target> with the simulator's API
# where the platform needs it at link time, and with nothing else that would have to ship.
#   Linux    nothing: the API stays undefined and the simulator resolves it at load.
#   Windows  XPLM_64 and XPWidgets_64: the SDK's import libraries when ULVARON_XPSDK_DIR is
#            given, else import libraries made from the functions our host/xplm/ headers
#            declare (XplmImportLibs.cmake), so that a build without the SDK still links.
#   macOS    the SDK's XPLM and XPWidgets frameworks; without the SDK the API is left to be
#            resolved at load, as on Linux.
include_guard(GLOBAL)

function(ulvaron_link_xplm target)
  if(WIN32)
    if(ULVARON_XPSDK_DIR)
      set(libdir ${ULVARON_XPSDK_DIR}/Libraries/Win)
      foreach(lib IN ITEMS XPLM_64.lib XPWidgets_64.lib)
        if(NOT EXISTS ${libdir}/${lib})
          message(FATAL_ERROR "ULVARON_XPSDK_DIR: no Libraries/Win/${lib} in '${ULVARON_XPSDK_DIR}'")
        endif()
      endforeach()
      target_link_libraries(${target} PRIVATE ${libdir}/XPLM_64.lib ${libdir}/XPWidgets_64.lib)
    else()
      include(XplmImportLibs)
      ulvaron_xplm_import_libs(${target})
    endif()
    if(MINGW)
      # The simulator loads the plugin without any MinGW DLL beside it.
      target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -static)
    endif()
  elseif(APPLE)
    if(NOT ULVARON_XPSDK_DIR)
      target_link_options(${target} PRIVATE -undefined dynamic_lookup)
      return()
    endif()
    set(libdir ${ULVARON_XPSDK_DIR}/Libraries/Mac)
    foreach(framework IN ITEMS XPLM XPWidgets)
      if(NOT EXISTS ${libdir}/${framework}.framework)
        message(FATAL_ERROR "ULVARON_XPSDK_DIR: no Libraries/Mac/${framework}.framework in '${ULVARON_XPSDK_DIR}'")
      endif()
      target_link_libraries(${target} PRIVATE ${libdir}/${framework}.framework)
    endforeach()
  endif()
endfunction()
