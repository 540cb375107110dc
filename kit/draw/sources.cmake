# Kit drawing: the software renderer, PNG pictures, screenshots, draw log, what
# changed since the last frame and its scaling into a window.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/render_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_rows_avx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_keep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmp_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_diff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/written_areas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_scale.cpp
)

# The fuzz target (a clang build with KORVANE_FUZZ=ON): the PNG decoder, with the
# picture size limit, under libFuzzer and the sanitizers.
if(KORVANE_FUZZ)
  add_executable(png_fuzz ${CMAKE_CURRENT_LIST_DIR}/png_decode.cpp ${CMAKE_SOURCE_DIR}/tests/gfx/png_fuzz.cpp)
  target_include_directories(png_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(png_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  target_link_options(png_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(png_fuzz PRIVATE PkgConfig::PNG)
endif()
