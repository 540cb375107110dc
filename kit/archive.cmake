# Kit archive.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file.cpp
)
