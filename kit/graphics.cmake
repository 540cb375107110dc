# Kit graphics: the software renderer, PNG pictures, fonts, screenshots, draw log.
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
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmp_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_overlay.cpp
)
