korvane_test(sound_tests
  ${CMAKE_CURRENT_LIST_DIR}/mixer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp3_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer_skip_test.cpp
)
