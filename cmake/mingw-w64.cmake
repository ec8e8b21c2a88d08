# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64,
# binutils-mingw-w64-x86-64): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake, or the
# "windows-cross" preset.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(ULVARON_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model has the whole C++ thread library; its winpthread is linked
# statically into the plugin (see cmake/UlvaronPackage.cmake), so nothing extra ships.
find_program(CMAKE_CXX_COMPILER NAMES ${ULVARON_MINGW_TRIPLE}-g++-posix ${ULVARON_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ULVARON_MINGW_TRIPLE}-windres)
find_program(CMAKE_OBJCOPY NAMES ${ULVARON_MINGW_TRIPLE}-objcopy)
find_program(CMAKE_OBJDUMP NAMES ${ULVARON_MINGW_TRIPLE}-objdump)
find_program(CMAKE_DLLTOOL NAMES ${ULVARON_MINGW_TRIPLE}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${ULVARON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
