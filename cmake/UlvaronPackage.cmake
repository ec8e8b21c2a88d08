# The plugin folder as users install it, by `cmake --install` and the "package" target:
#   Ulvaron/lin_x64/Ulvaron.xpl   (win_x64/ for Windows, mac_x64/ for macOS), stripped
#   Ulvaron/resources/            what the build puts in the build tree's plugin folder
#   Ulvaron/cfg/                  the shipped stand configuration files (none yet)
#   Ulvaron/README.md             the user's README (package/README.md)
#   Ulvaron/pictures/             the pictures it shows (package/pictures/)
# The debug symbols of the stripped binary are kept apart: in the build tree beside it
# (stripped/<platform>/Ulvaron.xpl.debug) and in the install component "debug", which a
# plain install and the package leave out:
#   cmake --install build --component debug    gives Ulvaron-debug/<platform>/Ulvaron.xpl.debug
# The default install prefix is the build tree's install/ folder; to install straight into
# a simulator, give its plugin folder: cmake --install build --prefix "X-Plane 12/Resources/plugins"
include_guard(GLOBAL)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/install CACHE PATH "Install prefix" FORCE)
endif()

get_target_property(plugin_output_dir ulvaron_plugin LIBRARY_OUTPUT_DIRECTORY)
get_filename_component(ULVARON_PLATFORM_DIR ${plugin_output_dir} NAME)  # lin_x64, win_x64, mac_x64

set(stage ${CMAKE_BINARY_DIR}/stripped/${ULVARON_PLATFORM_DIR})
set(stripped ${stage}/Ulvaron.xpl)
if(MSVC)
  # The debug symbols are already apart, in the PDB.
  set(stripped $<TARGET_FILE:ulvaron_plugin>)
  install(FILES $<TARGET_PDB_FILE:ulvaron_plugin> DESTINATION Ulvaron-debug/${ULVARON_PLATFORM_DIR}
          COMPONENT debug EXCLUDE_FROM_ALL OPTIONAL)
elseif(APPLE)
  find_program(ULVARON_DSYMUTIL dsymutil)
  find_program(ULVARON_STRIP NAMES strip)
  add_custom_command(OUTPUT ${stripped} ${stage}/Ulvaron.xpl.dSYM
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${ULVARON_DSYMUTIL} $<TARGET_FILE:ulvaron_plugin> -o ${stage}/Ulvaron.xpl.dSYM
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ulvaron_plugin> ${stripped}
    COMMAND ${ULVARON_STRIP} -x ${stripped}
    DEPENDS ulvaron_plugin
    COMMENT "Stripping Ulvaron.xpl, its symbols into Ulvaron.xpl.dSYM"
    VERBATIM)
  add_custom_target(ulvaron_plugin_stripped ALL DEPENDS ${stripped})
  install(DIRECTORY ${stage}/Ulvaron.xpl.dSYM DESTINATION Ulvaron-debug/${ULVARON_PLATFORM_DIR}
          COMPONENT debug EXCLUDE_FROM_ALL)
else()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to strip the plugin (binutils)")
  endif()
  # --add-gnu-debuglink records the debug file's name and checksum in the stripped binary,
  # so a debugger finds the symbols when the two lie side by side.
  add_custom_command(OUTPUT ${stripped} ${stage}/Ulvaron.xpl.debug
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:ulvaron_plugin> Ulvaron.xpl.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --add-gnu-debuglink=Ulvaron.xpl.debug
            $<TARGET_FILE:ulvaron_plugin> Ulvaron.xpl
    WORKING_DIRECTORY ${stage}
    DEPENDS ulvaron_plugin
    COMMENT "Stripping Ulvaron.xpl, its debug symbols into Ulvaron.xpl.debug"
    VERBATIM)
  add_custom_target(ulvaron_plugin_stripped ALL DEPENDS ${stripped})
  install(FILES ${stage}/Ulvaron.xpl.debug DESTINATION Ulvaron-debug/${ULVARON_PLATFORM_DIR}
          COMPONENT debug EXCLUDE_FROM_ALL)
endif()

install(FILES ${stripped} DESTINATION Ulvaron/${ULVARON_PLATFORM_DIR} COMPONENT plugin)
install(DIRECTORY ${ULVARON_PLUGIN_DIR}/resources ${ULVARON_PLUGIN_DIR}/cfg
        DESTINATION Ulvaron COMPONENT plugin)
install(FILES ${PROJECT_SOURCE_DIR}/package/README.md DESTINATION Ulvaron COMPONENT plugin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/package/pictures DESTINATION Ulvaron COMPONENT plugin)

# The "package" target: Ulvaron-3.0.0-lin_x64.zip (or -win_x64), holding the folder
# Ulvaron/ to put into the simulator's Resources/plugins/.
set(CPACK_PACKAGE_NAME Ulvaron)
set(CPACK_PACKAGE_VENDOR quenfo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Docking guidance for X-Plane 11 and 12")
set(CPACK_PACKAGE_FILE_NAME Ulvaron-${PROJECT_VERSION}-${ULVARON_PLATFORM_DIR})
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENTS_ALL plugin)
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/;/build[^/]*/")
set(CPACK_THREADS 0)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake)
include(CPack)
