# Mixing one video frame of sound.
korvane_bench(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
