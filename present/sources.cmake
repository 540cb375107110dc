# Presentation: screen, lamps, sound control.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/present_stub.cpp
)
