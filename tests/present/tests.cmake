# Tests of this area: korvane_test(<name> ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp ...)
korvane_test(present_tests
  ${CMAKE_CURRENT_LIST_DIR}/lamps_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/banner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/load_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_pixels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_frame_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undrawn_frames_test.cpp
)
