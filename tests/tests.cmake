find_package(GTest REQUIRED)
include(GoogleTest)

# korvane_test(name sources...): one test program per area, linked to the game library.
# Tests find the build folder (the generated data, the game binary) through
# KORVANE_BUILD_DIR and the source tree through KORVANE_SOURCE_DIR. A message meant
# for a dialog goes nowhere, so that no test waits for a click.
function(korvane_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE korvane_core GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KORVANE_GAME_BINARY="$<TARGET_FILE:korvane>")
  add_dependencies(${name} korvane korvane_data)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT KORVANE_MESSAGE_LOG=/dev/null)
endfunction()

foreach(area core gfx sound assets rules present menu archive install windows)
  include(${CMAKE_CURRENT_LIST_DIR}/${area}/tests.cmake)
endforeach()
