# Builds the plugin the way a developer with the X-Plane SDK does (-DULVARON_XPSDK_DIR), with
# a stand-in SDK folder laid out as the published one: our own host/xplm/ headers under
# CHeaders/XPLM and CHeaders/Widgets and, for Windows, our import libraries as
# Libraries/Win/XPLM_64.lib and XPWidgets_64.lib. Checks that the build takes its headers
# and macros from there, makes the plugin only, and links on Windows against those libraries.
#   cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DPLATFORM=lin_x64|win_x64
#         -DOBJDUMP=<objdump> [-DNM=<nm>] [-DTOOLCHAIN=<file>] -P sdk-check.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var IN ITEMS SOURCE_DIR BUILD_DIR WORK_DIR PLATFORM OBJDUMP)
  if(NOT ${var})
    message(FATAL_ERROR "sdk-check.cmake: -D${var}=... is missing")
  endif()
endforeach()

# A failed check is reported and the others still run; the script then exits non-zero.
macro(fail text)
  message(SEND_ERROR "${text}")
  set_property(GLOBAL PROPERTY ulvaron_check_failed TRUE)
endmacro()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "'${cmd}' failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# A folder of this run's own, so that runs in the same build tree at the same time do not
# meet; it is removed when every check passed and kept for a look otherwise.
string(RANDOM LENGTH 8 run_id)
set(WORK_DIR ${WORK_DIR}/run-${run_id})
file(MAKE_DIRECTORY ${WORK_DIR})
set(sdk ${WORK_DIR}/SDK)
file(GLOB headers ${SOURCE_DIR}/host/xplm/*.h)
foreach(header IN LISTS headers)
  get_filename_component(name ${header} NAME)
  if(name MATCHES "^XPLM")
    file(COPY ${header} DESTINATION ${sdk}/CHeaders/XPLM)
  else()
    file(COPY ${header} DESTINATION ${sdk}/CHeaders/Widgets)
  endif()
endforeach()
set(configure_args)
if(PLATFORM STREQUAL "win_x64")
  file(MAKE_DIRECTORY ${sdk}/Libraries/Win)
  foreach(lib IN ITEMS XPLM_64 XPWidgets_64)
    file(COPY_FILE ${BUILD_DIR}/xplm-import/${lib}.a ${sdk}/Libraries/Win/${lib}.lib)
  endforeach()
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DULVARON_XPSDK_DIR=${sdk} ${configure_args})

# The plugin only: neither the substitute host, nor ulvaron-sim, nor the tests.
file(STRINGS ${build}/CMakeCache.txt cache REGEX "^ULVARON_BUILD_(HOST|TESTS|BENCHMARKS):BOOL=")
foreach(entry IN LISTS cache)
  if(NOT entry MATCHES "=OFF$")
    fail("an SDK build has ${entry}")
  endif()
endforeach()
file(READ ${build}/build.ninja ninja)
foreach(target IN ITEMS ulvaron_host ulvaron-sim ulvaron_tests)
  if(ninja MATCHES "build ${target}:")
    fail("an SDK build makes ${target}")
  endif()
endforeach()

# The plugin's sources see the SDK's headers and API levels, not host/xplm/.
file(READ ${build}/compile_commands.json commands)
string(REGEX MATCH "\"command\": \"[^\"]*ulvaron\\.cpp[^\"]*\"" command "${commands}")
foreach(expected IN ITEMS "-I${sdk}/CHeaders/XPLM" "-I${sdk}/CHeaders/Widgets" -DXPLM200=1 -DXPLM210=1
                          -DXPLM300=1 -DXPLM301=1 -DXPLM303=1)
  string(FIND "${command}" "${expected}" at)
  if(at EQUAL -1)
    fail("ulvaron.cpp is compiled without ${expected}: ${command}")
  endif()
endforeach()
if(command MATCHES "host/xplm")
  fail("ulvaron.cpp is compiled with host/xplm/: ${command}")
endif()

run(${CMAKE_COMMAND} --build ${build})
set(binary ${build}/Ulvaron/${PLATFORM}/Ulvaron.xpl)
if(NOT EXISTS ${binary})
  message(FATAL_ERROR "the SDK build made no ${PLATFORM}/Ulvaron.xpl")
endif()
if(PLATFORM STREQUAL "win_x64")
  run(${OBJDUMP} -p ${binary})
  foreach(dll IN ITEMS XPLM_64.dll XPWidgets_64.dll)
    string(FIND "${run_output}" "DLL Name: ${dll}" at)
    if(at EQUAL -1)
      fail("the SDK build's plugin does not import ${dll}")
    endif()
  endforeach()
  string(FIND "${run_output}" "[Ordinal/Name Pointer] Table" at)
  if(at EQUAL -1)
    fail("the SDK build's plugin exports nothing")
  endif()
else()
  run(${NM} -D --defined-only ${binary})
  foreach(name IN ITEMS XPluginStart XPluginStop XPluginEnable XPluginDisable XPluginReceiveMessage XPCreateListBox)
    if(NOT run_output MATCHES " ${name}\n")
      fail("the SDK build's plugin does not export ${name}")
    endif()
  endforeach()
endif()

get_property(failed GLOBAL PROPERTY ulvaron_check_failed)
if(NOT failed)
  file(REMOVE_RECURSE ${WORK_DIR})
endif()
