# Kit file layer and the resource archive reader.
set(KORVANE_ARCHIVE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/archive_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unpack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_path.cpp
)
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checksum.cpp
  ${KORVANE_ARCHIVE_SOURCES}
)

# The fuzz target (scripts/fuzz.sh configures a clang build with KORVANE_FUZZ=ON):
# just the archive reader, under libFuzzer and AddressSanitizer.
if(KORVANE_FUZZ)
  add_executable(archive_fuzz ${KORVANE_ARCHIVE_SOURCES} ${KORVANE_OS_SOURCES} ${CMAKE_SOURCE_DIR}/tests/archive/archive_fuzz.cpp)
  target_include_directories(archive_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(archive_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  target_link_options(archive_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  # The seed archives come from the packer's own writer.
  add_executable(archive_fuzz_seeds ${KORVANE_ARCHIVE_SOURCES} ${KORVANE_OS_SOURCES}
    ${CMAKE_SOURCE_DIR}/tools/pet/pack_block.cpp ${CMAKE_SOURCE_DIR}/tools/pet/writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/archive/fuzz_seeds.cpp)
  target_include_directories(archive_fuzz_seeds PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/archive)
endif()
