# Kit core: random numbers, clock, debug line, platform backends.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scancodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamepad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/os_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_diff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_out.cpp
)
# The one file that speaks to the operating system.
if(WIN32)
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_windows.cpp)
else()
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_posix.cpp)
endif()
