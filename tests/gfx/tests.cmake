# Tests of the kit's graphics: pictures, drawing, text, screenshots, the draw log.
korvane_test(gfx_tests
  ${CMAKE_CURRENT_LIST_DIR}/blend_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshot_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reference_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hidden_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_frame_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_out_test.cpp
)

# The browser build's font, cut to the game's texts, against the texts in the game program.
add_test(NAME web_font_covers_game_texts
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/web_font_check.sh $<TARGET_FILE:korvane>)
