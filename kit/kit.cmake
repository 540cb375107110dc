# The kit: the faces at the top of kit/, each module's files in its folder.
# What the rules take from the kit, the random source and the debug line, goes into
# the rules library (rules/sources.cmake), which links nothing else.
set(KORVANE_KIT_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug.cpp
)
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys/key_names.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/os/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/backend/sdl/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/draw/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/font/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sound/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/file/sources.cmake)
