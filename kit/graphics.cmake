# Kit graphics.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/draw_stub.cpp
)
