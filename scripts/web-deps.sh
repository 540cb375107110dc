#!/usr/bin/env bash
# Builds zlib, libpng, FreeType and mpg123 as static WebAssembly libraries with emcc
# from Debian's own source packages, at the very versions the Linux build links, so the
# browser build decodes pictures, glyphs and sound as the desktop does. (Emscripten's
# own "ports" download their sources and cannot be used.) The results live outside the
# clone, keyed by those versions and emscripten's: a machine builds them once.
# Prints the folder that holds include/, lib/ and lib/pkgconfig/.
set -euo pipefail

cache_root=${KORVANE_CACHE:-/var/cache/korvane}
jobs=${JOBS:-2}
recipe=1   # bump when the build options below change
here=$(cd "$(dirname "$0")" && pwd)
# emcc needs acorn from Debian's Node.js modules; the machine's Node.js may not look
# there, and its built-in fetch breaks loading the .wasm of configure's test programs.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

source "$here/debian-sources.sh"
source_versions zlib1g-dev libpng-dev libfreetype-dev libmpg123-dev
emscripten=$(dpkg-query -W -f='${Version}' emscripten)
key="r$recipe"
for p in zlib libpng1.6 freetype mpg123; do key+="_${p}-${src_of[$p]}"; done
key+="_emscripten-$emscripten"
prefix="$cache_root/wasm-${key//[:+~]/.}"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/.work.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
log="$work/build.log"
step() { echo "web-deps: $*" >&2; }
fail() { echo "web-deps: failed, the end of the log:" >&2; tail -40 "$log" >&2; exit 1; }

fetch_sources "$work"

out="$work/prefix"
mkdir -p "$out/include" "$out/lib/pkgconfig"
cflags="-O2"

# zlib's own build makes a shared library too; its few files are compiled directly.
step "building zlib"
zsrc="$work/src/zlib"
(
  mkdir -p "$work/build-zlib" && cd "$work/build-zlib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
      inflate inftrees trees uncompr zutil; do
    emcc $cflags -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -c "$zsrc/$c.c" -o "$c.o"
  done
  emar rcs "$out/lib/libz.a" ./*.o
) >> "$log" 2>&1 || fail
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$out/include/"
zversion=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$zsrc/zlib.h")
cat > "$out/lib/pkgconfig/zlib.pc" <<EOF
prefix=$out
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $zversion
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF

cross=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$cflags -DNDEBUG"
  "-DCMAKE_INSTALL_PREFIX=$out" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_FIND_ROOT_PATH=$out" -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include")
cmake_build() {  # source folder name, then its options
  local name=$1; shift
  step "building $name"
  emcmake cmake -S "$work/src/$name" -B "$work/build-$name" "${cross[@]}" "$@" >> "$log" 2>&1 || fail
  cmake --build "$work/build-$name" -j "$jobs" >> "$log" 2>&1 || fail
  cmake --install "$work/build-$name" >> "$log" 2>&1 || fail
}

# The SIMD filter code is x86 or ARM only; plain C decodes the same pixels.
cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DPNG_HARDWARE_OPTIMIZATIONS=OFF
# Without the outside zlib FreeType compiles its own copy, and the game's link then
# meets every zlib symbol twice.
cmake_build freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

step "building mpg123"
mkdir -p "$work/build-mpg123"
(cd "$work/build-mpg123" &&
  emconfigure "$work/src/mpg123/configure" CFLAGS="$cflags" --prefix="$out" \
    --with-cpu=generic_fpu --enable-static --disable-shared --with-audio=dummy \
    --enable-network=no --enable-modules=no --disable-components --enable-libmpg123 &&
  emmake make -j "$jobs" && emmake make install) >> "$log" 2>&1 || fail

for a in libz libpng16 libfreetype libmpg123; do
  [ -f "$out/lib/$a.a" ] || { echo "no $a.a was made" >> "$log"; fail; }
done

# The licences of what the page carries inside, from the same source packages.
mkdir -p "$out/licences"
for p in "${!src_of[@]}"; do cp "$work/src/$p/debian/copyright" "$out/licences/$p.txt"; done

# The .pc files name the folder they were built in; they are moved into place below.
grep -rl "$out" "$out/lib/pkgconfig" | xargs sed -i "s|$out|$prefix|g"
touch "$out/.done"
rm -rf "$prefix"
mv "$out" "$prefix"
step "done: $prefix"
echo "$prefix"
