# korvane-sim's exact figures: all seven settings solved (the goal is well under a second).
korvane_bench(sim_exact_bench ${CMAKE_CURRENT_LIST_DIR}/sim_exact_bench.cpp)
target_link_libraries(sim_exact_bench PRIVATE korvane_sim_par)
