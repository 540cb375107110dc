#!/usr/bin/env bash
# Builds SDL2, libpng, FreeType and mpg123 as static Windows x86-64 libraries from
# Debian's own source packages, at the very versions the Linux build links, so both
# builds decode pictures, glyphs and sound alike. The results live outside the clone,
# keyed by those versions: a machine builds them once.
# Prints the folder that holds include/, lib/ and lib/pkgconfig/.
set -euo pipefail

cache_root=${KORVANE_CACHE:-/var/cache/korvane}
jobs=${JOBS:-2}
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
recipe=1   # bump when the build options below change

here=$(cd "$(dirname "$0")" && pwd)
source "$here/debian-sources.sh"
source_versions libsdl2-dev libpng-dev libfreetype-dev libmpg123-dev
key="r$recipe"
for p in libsdl2 libpng1.6 freetype mpg123; do key+="_${p}-${src_of[$p]}"; done
prefix="$cache_root/win64-${key//[:+~]/.}"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/.work.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
log="$work/build.log"
step() { echo "windows-deps: $*" >&2; }
fail() { echo "windows-deps: failed, the end of the log:" >&2; tail -40 "$log" >&2; exit 1; }

fetch_sources "$work"

out="$work/prefix"
mkdir -p "$out"
cross=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
  -DCMAKE_C_COMPILER=$cc -DCMAKE_CXX_COMPILER=$cxx -DCMAKE_RC_COMPILER=$host-windres
  "-DCMAKE_FIND_ROOT_PATH=/usr/$host;$out" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_INSTALL_PREFIX=$out" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF)
if command -v ccache > /dev/null; then
  cross+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
zlib=(-DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include)

cmake_build() {  # source folder name, then its options
  local name=$1; shift
  step "building $name"
  cmake -S "$work/src/$name" -B "$work/build-$name" "${cross[@]}" "$@" >> "$log" 2>&1 || fail
  cmake --build "$work/build-$name" -j "$jobs" >> "$log" 2>&1 || fail
  cmake --install "$work/build-$name" >> "$log" 2>&1 || fail
}

cmake_build libpng1.6 "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
cmake_build freetype "${zlib[@]}" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_STATIC_PIC=OFF

step "building mpg123"
mkdir -p "$work/build-mpg123"
(cd "$work/build-mpg123" &&
  "$work/src/mpg123/configure" --host=$host CC="$cc" --prefix="$out" \
    --with-cpu=x86-64 --enable-static --disable-shared --with-audio=dummy \
    --enable-network=no --enable-modules=no --disable-components --enable-libmpg123 &&
  make -j "$jobs" && make install) >> "$log" 2>&1 || fail

# The licences of what the programs carry inside, from the same source packages.
mkdir -p "$out/licences"
for p in "${!src_of[@]}"; do cp "$work/src/$p/debian/copyright" "$out/licences/$p.txt"; done

# zlib comes from libz-mingw-w64-dev; a .pc beside the others lets one pkg-config find all.
cat > "$out/lib/pkgconfig/zlib.pc" <<EOF
prefix=/usr/$host
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library (libz-mingw-w64-dev)
Version: 1.2.13
Libs: \${libdir}/libz.a
Cflags: -I\${includedir}
EOF

# The .pc files name the folder they were built in; they are moved into place below.
grep -rl "$out" "$out/lib/pkgconfig" | xargs sed -i "s|$out|$prefix|g"
touch "$out/.done"
rm -rf "$prefix"
mv "$out" "$prefix"
step "done: $prefix"
echo "$prefix"
