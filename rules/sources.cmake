# Slot machine rules.
list(APPEND KORVANE_SOURCES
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
)
# The simulator's hot paths.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stops.cpp ${CMAKE_CURRENT_LIST_DIR}/lottery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play.cpp ${CMAKE_CURRENT_LIST_DIR}/titles.cpp PROPERTIES COMPILE_OPTIONS "-O3")
