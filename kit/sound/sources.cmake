# Kit sound: the mixer, MP3 and WAV decoding, and playback without a device (--audio-out).
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer_voice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp3_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_out.cpp
)

# The fuzz target (a clang build with KORVANE_FUZZ=ON): the WAV reader and the MP3
# decoder under libFuzzer and the sanitizers.
if(KORVANE_FUZZ)
  add_executable(sound_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/wav_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mp3_decoder.cpp
    ${CMAKE_SOURCE_DIR}/tests/sound/sound_fuzz.cpp)
  target_include_directories(sound_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(sound_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  target_link_options(sound_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(sound_fuzz PRIVATE PkgConfig::MPG123)
endif()
