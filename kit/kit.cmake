# The kit: the faces at the top of kit/, each module's files in its folder.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys/key_names.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/os/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/backend/sdl/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/draw/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/font/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sound/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/file/sources.cmake)
