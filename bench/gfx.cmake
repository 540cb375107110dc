# The software renderer against SDL's blitter: whole frames and each class of draw.
korvane_bench(draw_bench ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/sdl_replay.cpp
              ${CMAKE_CURRENT_LIST_DIR}/game_frames.cpp ${CMAKE_CURRENT_LIST_DIR}/synthetic_frame.cpp)
