# The Windows cross build run for real: ulvaron-sim.exe with its host DLLs and the plugin
# under Wine, in a simulator root whose path holds non-ASCII characters (tools/wine-check.sh;
# Debian's wine64, which tools/install-deps.sh windows-cross installs).
include_guard(GLOBAL)
if(NOT (CMAKE_CROSSCOMPILING AND WIN32 AND ULVARON_BUILD_HOST))
  return()
endif()
enable_testing()
add_test(NAME wine.harness COMMAND bash ${PROJECT_SOURCE_DIR}/tools/wine-check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine.harness PROPERTIES TIMEOUT 600)
