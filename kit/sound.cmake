# Kit sound.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sound_stub.cpp
)
