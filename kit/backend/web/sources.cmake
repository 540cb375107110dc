# The browser's backend: the canvas for the window, the page's key events and the
# Gamepad API, Web Audio. The page's own calls into the shell come with it.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/platform_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamepad_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_web.cpp
  ${CMAKE_SOURCE_DIR}/shell/web_page.cpp
)
