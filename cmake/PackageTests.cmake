# Tests of the plugin folder as users get it (cmake/package-check.cmake): the install into a
# scratch folder and the ZIP package, with the plugin run from there by ulvaron-sim in the
# native build, and the binary's exports, its symbol versions on Linux and its DLL imports
# in the Windows cross build; the universal binary in the macOS cross build.
include_guard(GLOBAL)

set(package_check
  ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPLATFORM=${ULVARON_PLATFORM_DIR}
  -DVERSION=${PROJECT_VERSION} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM}
  -DDEBUG_INFO=$<IF:$<CONFIG:Debug,RelWithDebInfo>,1,0> -DCPACK=${CMAKE_CPACK_COMMAND}
  -DOLD_LINUX=$<BOOL:${ULVARON_OLD_LINUX}>)

if(ULVARON_BUILD_TESTS)
  list(APPEND package_check -DSIM=$<TARGET_FILE:ulvaron-sim> -DXP_ROOT=${PROJECT_SOURCE_DIR}/tests/fixtures/demo)
elseif(CMAKE_CROSSCOMPILING AND WIN32)
  enable_testing()
elseif(CMAKE_CROSSCOMPILING AND APPLE)
  # The universal binary as built and as installed (stripped), checked with LLVM's tools
  # (tools/mac-check.py): its architectures, exports, undefined symbols, libraries, oldest
  # macOS and the arm64 signature.
  enable_testing()
  find_program(ULVARON_PYTHON3 python3 REQUIRED)
  get_filename_component(llvm_bin ${ULVARON_LLVM_LIPO} DIRECTORY)
  add_test(NAME mac.plugin
    COMMAND ${ULVARON_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/mac-check.py --llvm ${llvm_bin}
            --min-os ${CMAKE_OSX_DEPLOYMENT_TARGET} $<TARGET_FILE:ulvaron_plugin>
            ${CMAKE_BINARY_DIR}/stripped/${ULVARON_PLATFORM_DIR}/Ulvaron.xpl)
  set_tests_properties(mac.plugin PROPERTIES TIMEOUT 120)
  return()
else()
  return()
endif()

foreach(mode IN ITEMS install package)
  add_test(NAME package.${mode}
    COMMAND ${package_check} -DMODE=${mode} -DWORK_DIR=${CMAKE_BINARY_DIR}/package-test/${mode}
            -P ${PROJECT_SOURCE_DIR}/cmake/package-check.cmake)
  # Both install from the same build tree, whose install manifests they write.
  set_tests_properties(package.${mode} PROPERTIES RESOURCE_LOCK ulvaron_install TIMEOUT 300)
endforeach()

# The build against an SDK folder of the published layout (cmake/sdk-check.cmake).
add_test(NAME package.sdk_build
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
          -DWORK_DIR=${CMAKE_BINARY_DIR}/package-test/sdk -DPLATFORM=${ULVARON_PLATFORM_DIR}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
          -P ${PROJECT_SOURCE_DIR}/cmake/sdk-check.cmake)
set_tests_properties(package.sdk_build PROPERTIES TIMEOUT 900)
