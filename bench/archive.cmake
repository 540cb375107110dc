# The archive: unpacking throughput on the generated data, and the packer's size
# against zlib level 6 (what gzip -6 does) on the same files.
korvane_bench(archive_bench ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp)
target_link_libraries(archive_bench PRIVATE korvane_pet_lib)
target_compile_definitions(archive_bench PRIVATE KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
