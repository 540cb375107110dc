# A save point's cost on the frame thread.
korvane_bench(save_bench ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp)
