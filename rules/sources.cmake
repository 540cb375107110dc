# The machine alone: the game state, the rules, and the random source and debug line
# they use. A library of its own that links no SDL, libpng, mpg123 or FreeType, so
# that korvane-sim carries none of them; korvane_core links it. The simulator's time
# is spent here, so the whole library is built for speed.
add_library(korvane_rules STATIC
  ${KORVANE_STATE_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/lottery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_close.cpp
  ${CMAKE_CURRENT_LIST_DIR}/titles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_catalogue_en.cpp
  ${KORVANE_KIT_RULES_SOURCES}
)
target_include_directories(korvane_rules PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(korvane_rules PRIVATE -O3)
