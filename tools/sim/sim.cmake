# korvane-sim: the PAR sheet.
add_library(korvane_sim_par STATIC
  ${CMAKE_CURRENT_LIST_DIR}/block_random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tally_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tally_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/svg_chart.cpp
)
# The generator's loops are written for the vectoriser.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/block_random.cpp PROPERTIES COMPILE_OPTIONS "-O3")
# The rules and the OS face only: no pictures, sound or window in the simulator.
target_link_libraries(korvane_sim_par PUBLIC korvane_rules korvane_os)
find_package(Threads REQUIRED)
target_link_libraries(korvane_sim_par PUBLIC Threads::Threads)

add_executable(korvane-sim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(korvane-sim PRIVATE korvane_sim_par)
