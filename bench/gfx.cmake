# The software renderer drawing a whole synthetic game frame, against SDL's blitter.
korvane_bench(draw_bench ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp)
