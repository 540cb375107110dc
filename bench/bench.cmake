find_package(benchmark REQUIRED)

# Google Benchmark's entry with --check (the goal rows) added.
add_library(korvane_bench_main STATIC ${CMAKE_CURRENT_LIST_DIR}/goal_main.cpp)
target_include_directories(korvane_bench_main PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane_bench_main PUBLIC benchmark::benchmark)

# korvane_bench(name sources...): a Google Benchmark program linked to the game library.
function(korvane_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE korvane_core korvane_bench_main)
  target_compile_definitions(${name} PRIVATE KORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# Each area lists its benchmarks in its own fragment.
file(GLOB _bench_fragments ${CMAKE_CURRENT_LIST_DIR}/*.cmake)
foreach(f ${_bench_fragments})
  if(NOT f STREQUAL "${CMAKE_CURRENT_LIST_FILE}")
    include(${f})
  endif()
endforeach()
