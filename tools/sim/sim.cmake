# korvane-sim: the PAR sheet, in three parts. The play engine plays the games by the
# rules and counts them; the exact solver reads the lottery off the rules and solves
# the machine; the report turns the counts and the exact figures into the text sheet,
# the JSON files (and reads them back for merge) and the HTML page.
add_library(korvane_sim_par STATIC
  ${CMAKE_CURRENT_LIST_DIR}/play/block_random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/tally_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact/probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact/chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact/moments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact/figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/json_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/json_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/tally_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/session_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report/svg_chart.cpp
)
# The generator's loops are written for the vectoriser.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/play/block_random.cpp PROPERTIES COMPILE_OPTIONS "-O3")
# The rules and the OS face only: no pictures, sound or window in the simulator.
target_link_libraries(korvane_sim_par PUBLIC korvane_rules korvane_os)
find_package(Threads REQUIRED)
target_link_libraries(korvane_sim_par PUBLIC Threads::Threads)

add_executable(korvane-sim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(korvane-sim PRIVATE korvane_sim_par)
