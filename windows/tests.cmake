# The unit tests that run as Windows programs under wine (ctest runs them through
# CMAKE_CROSSCOMPILING_EMULATOR): the file layer, the archive, the save file and the
# settings. GoogleTest is compiled from Debian's sources in /usr/src/googletest.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(TESTS_SRC ${CMAKE_SOURCE_DIR}/tests)
function(korvane_windows_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE korvane_core GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${TESTS_SRC})
  target_compile_definitions(${name} PRIVATE
    KORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KORVANE_GAME_BINARY="$<TARGET_FILE:korvane>")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

korvane_windows_test(win_archive_tests
  ${TESTS_SRC}/archive/key_unpack_test.cpp
  ${TESTS_SRC}/archive/archive_test.cpp
  ${TESTS_SRC}/archive/malformed_test.cpp
  ${TESTS_SRC}/archive/file_layer_test.cpp)
target_link_libraries(win_archive_tests PRIVATE korvane_pet_lib)

korvane_windows_test(win_save_tests
  ${TESTS_SRC}/core/save_test.cpp
  ${TESTS_SRC}/core/config_test.cpp)
add_custom_target(korvane_windows_tests DEPENDS win_archive_tests win_save_tests)
