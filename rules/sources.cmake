# Slot machine rules.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules_stub.cpp
)
