# The game state: the records every part reads and writes, gathered in one Game.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp
)
