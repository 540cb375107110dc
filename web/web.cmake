# The browser build (emcmake cmake -DKORVANE_WASM_DEPS=DIR): the game alone, as
# korvane.js and korvane.wasm for web/index.html. Its libraries are Debian's own
# sources built with emcc (scripts/web-deps.sh prints DIR); no tools, tests or
# benchmarks, which run on the desktop.
set(KORVANE_WASM_DEPS "" CACHE PATH "zlib, libpng, FreeType and mpg123 built for WebAssembly (scripts/web-deps.sh)")
if(NOT EXISTS "${KORVANE_WASM_DEPS}/lib/libpng16.a")
  message(FATAL_ERROR "KORVANE_WASM_DEPS must name the folder scripts/web-deps.sh prints")
endif()

# The file layer catches std::bad_alloc: without exceptions an allocation failure aborts.
# The SSE2 row kernels compile to WebAssembly's 128-bit SIMD through emscripten's own
# SSE2 header: a replayed frame's work fell from 1.1 to 0.66 ms in Chromium, pixels unchanged.
add_compile_options(-fexceptions -msimd128 -msse2)
add_link_options(-fexceptions)

set(KORVANE_SOURCES)
include(kit/kit.cmake)
include(state/sources.cmake)
include(rules/sources.cmake)
include(present/sources.cmake)
include(menu/sources.cmake)
include(shell/sources.cmake)

add_library(korvane_core STATIC ${KORVANE_SOURCES})
target_include_directories(korvane_core PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(korvane_core SYSTEM PUBLIC ${KORVANE_WASM_DEPS}/include ${KORVANE_WASM_DEPS}/include/freetype2)
target_compile_definitions(korvane_core PUBLIC
  KORVANE_VERSION="${PROJECT_VERSION}"
  KORVANE_DEFAULT_ARCHIVE_KEY="${KORVANE_ARCHIVE_KEY}")
target_link_libraries(korvane_core PUBLIC korvane_rules korvane_os
  ${KORVANE_WASM_DEPS}/lib/libpng16.a ${KORVANE_WASM_DEPS}/lib/libfreetype.a
  ${KORVANE_WASM_DEPS}/lib/libmpg123.a ${KORVANE_WASM_DEPS}/lib/libz.a)

# The page (web/index.html) starts main itself once the data, the font and the
# player's files from IndexedDB are in place (web/storage.js keeps them), and asks
# the functions below by name. The frame loop sleeps back to the browser between
# frames (ASYNCIFY).
set(KORVANE_WEB_EXPORTS _main _malloc _free _korvane_save_path _korvane_check_save _korvane_language
  _korvane_scene _korvane_auto_play)
list(JOIN KORVANE_WEB_EXPORTS "," KORVANE_WEB_EXPORTS)
add_executable(korvane shell/main.cpp)
target_link_libraries(korvane PRIVATE korvane_core)
target_link_options(korvane PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=${KORVANE_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,ENV,UTF8ToString,stringToUTF8,lengthBytesUTF8)
