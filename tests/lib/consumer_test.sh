#!/bin/sh
# Installs the library's two components into a scratch prefix and builds a
# program against that tree alone, once through pkg-config and once through
# find_package(Lirno); both must run and translate. The library exports the
# names of lirno.h and nothing else.
#   consumer_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -eu
cmake=$1
build=$2
source=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

for component in liblirno1 liblirno-dev; do
  "$cmake" --install "$build" --prefix "$prefix" --component "$component" \
    >"$tmp/install.log" || { cat "$tmp/install.log" >&2; exit 1; }
done
library=$(find "$prefix" -name 'liblirno.so.1' | head -n 1)
[ -n "$library" ] || { fail "no liblirno.so.1 installed"; exit 1; }
libdir=$(dirname "$library")

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = liblirno.so.1 ] || fail "the SONAME is '$soname'"
nm -D --defined-only "$library" | awk '{ print $3 }' |
  grep -v -e '^lirno_[a-z_]*@@LIRNO_1$' -e '^LIRNO_1$' >"$tmp/foreign" || true
if [ -s "$tmp/foreign" ]; then
  head "$tmp/foreign" >&2
  fail "the library exports names beyond lirno.h"
fi

expected=$(printf 'privet, kak dela?\n' | "$build/app/lirno-convert/lirno-convert" --default-rules)
check() {
  got=$(printf 'privet, kak dela?\n' | LD_LIBRARY_PATH="$libdir" "$1" --pieces)
  [ "$got" = "$expected" ] || fail "$2: the program gave '$got'"
}

# pkg-config, with the installed tree's file only.
PKG_CONFIG_PATH=$libdir/pkgconfig PKG_CONFIG_LIBDIR=$libdir/pkgconfig
export PKG_CONFIG_PATH PKG_CONFIG_LIBDIR
if cc -Wall -Werror "$source/examples/translate.c" \
    $(pkg-config --cflags --libs lirno) -o "$tmp/with-pkg-config"; then
  check "$tmp/with-pkg-config" pkg-config
else
  fail "the example does not build with pkg-config"
fi
[ "$(pkg-config --modversion lirno)" = "$(sed -n 's/^project(Lirno VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
  fail "pkg-config --modversion lirno is $(pkg-config --modversion lirno)"

# find_package(Lirno) and Lirno::lirno.
mkdir "$tmp/consumer"
cat >"$tmp/consumer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(consumer C)
find_package(Lirno 1 REQUIRED)
add_executable(with-cmake "$source/examples/translate.c")
target_link_libraries(with-cmake PRIVATE Lirno::lirno)
CMAKE
if "$cmake" -S "$tmp/consumer" -B "$tmp/consumer/build" \
      -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/cmake.log" 2>&1 &&
    "$cmake" --build "$tmp/consumer/build" >>"$tmp/cmake.log" 2>&1; then
  check "$tmp/consumer/build/with-cmake" find_package
else
  cat "$tmp/cmake.log" >&2
  fail "the example does not build with find_package(Lirno)"
fi
exit $status
