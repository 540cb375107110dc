# The SDL backend: the window, SDL's key events and game controllers, the sound card.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/scancodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamepad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_sdl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_sdl.cpp
)
# The desktop beneath the window: Windows' display scale and session end, or nothing.
if(WIN32)
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_system_windows.cpp)
else()
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_system_other.cpp)
endif()
