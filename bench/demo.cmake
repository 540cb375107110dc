# Headless frames with and without pixel work, the cost of recording, a demo's size.
korvane_bench(demo_bench ${CMAKE_CURRENT_LIST_DIR}/demo_bench.cpp)
