# Cross-building KORVANE for Windows x86-64 with Debian's mingw-w64 (POSIX threads).
# KORVANE_WIN_DEPS names the folder scripts/windows-deps.sh filled with SDL2, libpng,
# FreeType and mpg123 built for Windows; zlib comes from libz-mingw-w64-dev.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_HOST}-windres)

if(NOT KORVANE_WIN_DEPS AND DEFINED ENV{KORVANE_WIN_DEPS})
  set(KORVANE_WIN_DEPS $ENV{KORVANE_WIN_DEPS})
endif()
# The checks CMake compiles read this file again; they need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_HOST} ${KORVANE_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows libraries, and lists what static linking needs.
set(ENV{PKG_CONFIG_LIBDIR} ${KORVANE_WIN_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Programs built here run under wine (tests, gtest listing).
find_program(WINE_PROGRAM NAMES wine wine64)
if(WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
