# Fuzz targets over the whole game library (a clang build with KORVANE_FUZZ=ON):
# the settings file, the key script, the command line, and a save loaded and
# played: over the whole game library, built with the sanitizers and coverage.
target_compile_options(korvane_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined -g)
# Every program of this build that links the library links the sanitizers it was built with.
target_link_options(korvane_core INTERFACE -fsanitize=address,undefined)
foreach(target config_fuzz key_script_fuzz options_fuzz save_play_fuzz)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/core/${target}.cpp)
  target_link_libraries(${target} PRIVATE korvane_core)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
