# The simulator's speed.
korvane_bench(rules_bench ${CMAKE_CURRENT_LIST_DIR}/rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE korvane_sim_par)
