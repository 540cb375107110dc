# The asset generator draws the pictures (Cairo) and synthesises the sounds
# (our own synthesiser, MP3 through LAME) into ${CMAKE_BINARY_DIR}/data at build
# time, and the sound test fixtures into ${CMAKE_BINARY_DIR}/fixtures. It is a
# tool of its own: the game library links neither Cairo nor LAME.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)

set(ASSETGEN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ASSETGEN_SOURCES
  ${ASSETGEN_DIR}/main.cpp
  ${ASSETGEN_DIR}/canvas.cpp
  ${ASSETGEN_DIR}/symbols.cpp
  ${ASSETGEN_DIR}/cabinet.cpp
  ${ASSETGEN_DIR}/panels.cpp
  ${ASSETGEN_DIR}/contact.cpp
  ${ASSETGEN_DIR}/synth.cpp
  ${ASSETGEN_DIR}/encode.cpp
  ${ASSETGEN_DIR}/effects.cpp
  ${ASSETGEN_DIR}/music.cpp
  ${ASSETGEN_DIR}/icon.cpp
  ${ASSETGEN_DIR}/shot.cpp)
add_executable(korvane-assetgen ${ASSETGEN_SOURCES})
target_include_directories(korvane-assetgen PRIVATE ${MP3LAME_INCLUDE_DIR} ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane-assetgen PRIVATE PkgConfig::CAIRO PkgConfig::FONTCONFIG ${MP3LAME_LIBRARY})
# The generator's audio loops are tight; keep it optimised even in debug builds.
target_compile_options(korvane-assetgen PRIVATE -O2)

# The generator frees Cairo's and Fontconfig's caches before it exits, so it runs
# clean under the sanitizers too, leak detection included.
set(ASSETGEN_STAMP ${CMAKE_BINARY_DIR}/assetgen.stamp)
# Every file is an output, so a deleted one is made again by the next build.
set(ASSETGEN_FILES
  symbol.png seg_all.png title_back.png line.png line_line.png back.png frame.png
  divvy_frame.png divvy_frame_any.png title.png wild_w.png sidelamp.png lamp.png
  light.png menu_frame.png real_blind.png gauge.png allow.png
  bet.mp3 stop.wav win0.mp3 win1.mp3 win2.mp3 win3.mp3 win4.mp3 pay.wav bonus.mp3
  0.mp3 1.mp3 2.mp3)
list(TRANSFORM ASSETGEN_FILES PREPEND ${CMAKE_BINARY_DIR}/data/)
list(APPEND ASSETGEN_FILES ${CMAKE_BINARY_DIR}/fixtures/tone.mp3 ${CMAKE_BINARY_DIR}/fixtures/tone_mono_22050.mp3)
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP} ${ASSETGEN_FILES}
  COMMAND $<TARGET_FILE:korvane-assetgen>
          --out ${CMAKE_BINARY_DIR}/data --fixtures ${CMAKE_BINARY_DIR}/fixtures
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS korvane-assetgen
  COMMENT "Generating the game's pictures and sounds"
  VERBATIM)
add_custom_target(korvane_data ALL DEPENDS ${ASSETGEN_STAMP})
