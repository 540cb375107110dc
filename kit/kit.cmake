# The kit: the faces at the top of kit/, each module's files in its folder.
#
# The one place that picks the kit's sides for the target: the window backend
# (kit/backend/contract.h), the OS face's side and where font files are found.
# Every other list below only adds files.
if(EMSCRIPTEN)
  set(KORVANE_KIT_BACKEND web)
  set(KORVANE_KIT_OS os_posix.cpp os_web.cpp)
  set(KORVANE_KIT_FONT_FILE font_file_beside.cpp)  # the font travels with the page
elseif(WIN32)
  set(KORVANE_KIT_BACKEND sdl)
  set(KORVANE_KIT_OS os_windows.cpp os_windows_console.cpp)
  set(KORVANE_KIT_FONT_FILE font_file_beside.cpp)  # carried beside the .exe
else()
  set(KORVANE_KIT_BACKEND sdl)
  set(KORVANE_KIT_OS os_posix.cpp os_posix_disk.cpp)
  set(KORVANE_KIT_FONT_FILE font_file_fontconfig.cpp)
endif()

# What the rules take from the kit, the random source and the debug line, goes into
# the rules library (rules/sources.cmake), which links nothing else.
set(KORVANE_KIT_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug.cpp
)
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys/key_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/platform.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/os/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/backend/headless/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/backend/${KORVANE_KIT_BACKEND}/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/draw/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/font/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sound/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/file/sources.cmake)
