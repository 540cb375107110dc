# The browser's backend takes the place of the SDL files: the canvas for the window,
# the page's key events and the Gamepad API, Web Audio. The font travels with the
# page and lies beside the program, as on Windows.
list(REMOVE_ITEM KORVANE_SOURCES
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/platform_sdl.cpp
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/window_out.cpp
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/scancodes.cpp
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/gamepad.cpp
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/audio_device.cpp
  ${CMAKE_SOURCE_DIR}/kit/backend/sdl/sound_device.cpp
  ${CMAKE_SOURCE_DIR}/kit/font/font_file_fontconfig.cpp
)
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/platform_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamepad_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_web.cpp
  ${CMAKE_SOURCE_DIR}/kit/font/font_file_beside.cpp
  ${CMAKE_SOURCE_DIR}/shell/web_page.cpp
)
