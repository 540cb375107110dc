# The game state: the records every part reads and writes, gathered in one Game. It
# goes into the rules library with the rules (rules/sources.cmake).
set(KORVANE_STATE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp
)
