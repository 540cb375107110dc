find_package(benchmark REQUIRED)

# korvane_bench(name sources...): a Google Benchmark program linked to the game library.
function(korvane_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE korvane_core benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE KORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# Each area lists its benchmarks in its own fragment.
file(GLOB _bench_fragments ${CMAKE_CURRENT_LIST_DIR}/*.cmake)
foreach(f ${_bench_fragments})
  if(NOT f STREQUAL "${CMAKE_CURRENT_LIST_FILE}")
    include(${f})
  endif()
endforeach()
