# Menu scene.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/menu_stub.cpp
)
