# Application shell (main.cpp is built on its own).
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_ranges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saved_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_points.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_keeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_hash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshot_file.cpp
)

# The fuzz target (a clang build with KORVANE_FUZZ=ON): the demo reader under
# libFuzzer and the sanitizers, with the little of the game it needs.
if(KORVANE_FUZZ)
  add_executable(demo_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/demo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state_hash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saved_fields.cpp
    ${CMAKE_SOURCE_DIR}/state/game.cpp
    ${CMAKE_SOURCE_DIR}/kit/random.cpp
    ${CMAKE_SOURCE_DIR}/kit/file/checksum.cpp
    ${KORVANE_OS_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/core/demo_fuzz.cpp)
  target_include_directories(demo_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(demo_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  target_link_options(demo_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)

  target_link_libraries(demo_fuzz PRIVATE PkgConfig::ZLIB)
endif()
