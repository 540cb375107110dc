# Kit core: random numbers, clock, debug line, platform backends.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scancodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamepad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_diff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_out.cpp
)
# The desktop beneath the window: Windows' display scale and session end, or nothing.
if(WIN32)
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_windows_window.cpp)
else()
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_system.cpp)
endif()
# The OS face: the one file that speaks to the operating system, and the links walked
# through it. The fuzz targets that read files link these too.
if(WIN32)
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_windows.cpp ${CMAKE_CURRENT_LIST_DIR}/os_windows_console.cpp)
else()
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_posix.cpp)
endif()
list(APPEND KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_links.cpp)
list(APPEND KORVANE_SOURCES ${KORVANE_OS_SOURCES})
