#!/bin/sh
# Builds the Debian packages from the build tree (lirno, liblirno1,
# liblirno-dev, python3-lirno), checks each one's files, their owners and
# modes, and its control fields; unpacks them into a scratch root and runs
# the converter, the library and the Python module from there with the
# system's libraries only. lintian, when installed, must report no error.
#   package_test.sh CPACK BUILD_DIR VERSION [PYTHON]
set -eu
cpack=$1
build=$2
version=$3
python=${4:-/usr/bin/python3}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config"
mkdir -p "$XDG_CONFIG_HOME"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

arch=$(dpkg --print-architecture)
packages="lirno liblirno1 liblirno-dev python3-lirno"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" \
    >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
fi
for package in $packages; do
  if [ ! -f "$tmp/out/${package}_${version}_${arch}.deb" ]; then
    ls "$tmp/out" >&2
    fail "no package named ${package}_${version}_${arch}.deb"
    exit 1
  fi
done
deb() { echo "$tmp/out/$1_${version}_${arch}.deb"; }

# Exactly the listed files, owned by root; the programs executable, the rest
# not (links aside).
#   check_files PACKAGE < the expected paths
check_files() {
  sed -e 's/^/  /' >"$tmp/expected"
  dpkg-deb -c "$(deb "$1")" >"$tmp/listing"
  awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print "  " $6 }' "$tmp/listing" |
    LC_ALL=C sort >"$tmp/actual"
  LC_ALL=C sort -o "$tmp/expected" "$tmp/expected"
  if ! diff -u "$tmp/expected" "$tmp/actual" >&2; then
    fail "$1: the package's files differ from the expected ones (- expected, + found)"
  fi
  awk '$2 != "root/root" ||
       ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
       ($6 ~ /^\.\/usr\/(bin|libexec)\// && $1 ~ /^-/ && $1 != "-rwxr-xr-x") ||
       ($6 !~ /^\.\/usr\/(bin|libexec)\// && $1 ~ /^-/ && $1 != "-rw-r--r--")' \
    "$tmp/listing" >"$tmp/bad-modes"
  if [ -s "$tmp/bad-modes" ]; then
    cat "$tmp/bad-modes" >&2
    fail "$1: files with another owner or mode"
  fi
}

# Control fields: each row is a field and an extended regular expression
# that its value must match.
#   check_fields PACKAGE < the rows
check_fields() {
  while IFS='|' read -r field pattern; do
    value=$(dpkg-deb -f "$(deb "$1")" "$field")
    if ! printf '%s\n' "$value" | grep -Eq -- "$pattern"; then
      fail "$1: control field $field is '$value', expected to match /$pattern/"
    fi
  done
}

check_files lirno <<FILES
usr/bin/lirno
usr/bin/lirno-convert
usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/fcitx5/liblirno-fcitx5.so
usr/libexec/lirno-ibus-engine
usr/share/applications/org.velmor.Lirno.desktop
usr/share/bash-completion/completions/lirno-convert
usr/share/doc/lirno/changelog.gz
usr/share/doc/lirno/copyright
usr/share/fcitx5/addon/lirno.conf
usr/share/fcitx5/inputmethod/lirno.conf
usr/share/ibus/component/lirno.xml
usr/share/icons/hicolor/128x128/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/16x16/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/256x256/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/32x32/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/48x48/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/64x64/apps/org.velmor.Lirno.png
usr/share/icons/hicolor/scalable/apps/org.velmor.Lirno.svg
usr/share/man/man1/lirno-convert.1.gz
usr/share/man/man1/lirno.1.gz
usr/share/metainfo/org.velmor.Lirno.metainfo.xml
FILES
check_fields lirno <<FIELDS
Package|^lirno$
Version|^$version$
Architecture|^$arch$
Section|^text$
Priority|^optional$
Maintainer|^[^<>]+ <[^ <>]+@[^ <>]+>$
Homepage|^https?://[^ ]+$
Description|^converter of Russian text
Depends|(^|, )libc6( |,|$)
Depends|(^|, )libqt6core6( |,|$)
Depends|(^|, )libqt6widgets6( |,|$)
Depends|(^|, )qt6-qpa-plugins( |,|$)
Recommends|(^|, )hunspell-ru( |,|$)
Recommends|(^|, )ibus \| fcitx5( |,|$)
FIELDS

# The library: the run-time part, and what programs build with.
libdir=$(dpkg-deb -c "$(deb liblirno1)" | sed -n 's|.*\./\(usr/lib[^ ]*\)/liblirno\.so\.1 .*|\1|p')
[ -n "$libdir" ] || fail "liblirno1 holds no liblirno.so.1"
check_files liblirno1 <<FILES
$libdir/liblirno.so.1
$libdir/liblirno.so.$version
usr/share/doc/liblirno1/changelog.gz
usr/share/doc/liblirno1/copyright
FILES
check_fields liblirno1 <<FIELDS
Package|^liblirno1$
Version|^$version$
Architecture|^$arch$
Section|^libs$
Description|^library that converts Russian text
Depends|(^|, )libc6( |,|$)
Depends|(^|, )libnuspell[0-9]+( |,|$)
Recommends|(^|, )hunspell-ru( |,|$)
FIELDS
dpkg-deb -I "$(deb liblirno1)" shlibs | grep -qx "liblirno 1 liblirno1 (>= $version)" ||
  fail "liblirno1's shlibs file does not name liblirno 1"
dpkg-deb -I "$(deb liblirno1)" triggers | grep -qx "activate-noawait ldconfig" ||
  fail "liblirno1 does not trigger ldconfig"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" |
  tr '[:upper:]' '[:lower:]')
check_files liblirno-dev <<FILES
usr/include/lirno.h
$libdir/liblirno.so
$libdir/pkgconfig/lirno.pc
$libdir/cmake/Lirno/LirnoConfig.cmake
$libdir/cmake/Lirno/LirnoConfigVersion.cmake
$libdir/cmake/Lirno/LirnoTargets.cmake
$libdir/cmake/Lirno/LirnoTargets-${build_type:-noconfig}.cmake
usr/share/doc/liblirno-dev/changelog.gz
usr/share/doc/liblirno-dev/copyright
FILES
check_fields liblirno-dev <<FIELDS
Package|^liblirno-dev$
Version|^$version$
Section|^libdevel$
Depends|(^|, )liblirno1 \(= $version\)( |,|$)
FIELDS

# The Python module, for the python3 it was built for.
python_version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
extension=_lirno$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
module=usr/lib/python3/dist-packages/lirno
check_files python3-lirno <<FILES
$module/__init__.py
$module/$extension
$module/_lirno.pyi
$module/py.typed
usr/share/doc/python3-lirno/changelog.gz
usr/share/doc/python3-lirno/copyright
FILES
check_fields python3-lirno <<FIELDS
Package|^python3-lirno$
Version|^$version$
Section|^python$
Depends|(^|, )liblirno1 \(= $version\)( |,|$)
Depends|(^|, )python3 \(>= $python_version\)( |,|$)
FIELDS

# The unpacked programs, library and module find every library in the
# system or the package that holds it, and none in the build tree.
root=$tmp/root
for package in $packages; do
  dpkg-deb -x "$(deb "$package")" "$root"
done
for binary in usr/bin/lirno usr/bin/lirno-convert usr/libexec/lirno-ibus-engine \
    "$libdir/liblirno.so.1" "$module/$extension"; do
  if env -u LD_LIBRARY_PATH LD_LIBRARY_PATH="$root/$libdir" ldd "$root/$binary" |
      grep 'not found' >&2; then
    fail "$binary needs a library that is not installed"
  fi
  if readelf -d "$root/$binary" | grep -E 'R(UN)?PATH' >&2; then
    fail "$binary keeps a library search path"
  fi
done
got=$(env -u LD_LIBRARY_PATH "$root/usr/bin/lirno-convert" --version)
[ "$got" = "lirno-convert $version" ] || fail "--version printed '$got'"
got=$(printf 'Privet\n' |
  env -u LD_LIBRARY_PATH "$root/usr/bin/lirno-convert" --default-rules)
[ "$got" = "Привет" ] || fail "the unpacked converter gave '$got' for Privet"
got=$(cd "$tmp" && LD_LIBRARY_PATH="$root/$libdir" \
  PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
  "$python" -c "import lirno; print(lirno.__file__); print(lirno.translate('privet, kak dela?'))")
[ "$got" = "$root/$module/__init__.py
привет, как дела?" ] || fail "the unpacked module gave '$got'"

# The IBus component names the engine where the package puts it.
grep -q '<exec>/usr/libexec/lirno-ibus-engine --ibus</exec>' \
  "$root/usr/share/ibus/component/lirno.xml" ||
  fail "the IBus component does not name /usr/libexec/lirno-ibus-engine"

# The launcher, the metadata and the icons agree with each other as installed.
if ! appstreamcli validate-tree --no-net "$root" >"$tmp/tree.log" 2>&1; then
  cat "$tmp/tree.log" >&2
  fail "appstreamcli validate-tree"
fi

if command -v lintian >/dev/null; then
  for package in $packages; do
    if ! lintian --fail-on error --tag-display-limit 0 "$(deb "$package")" \
        >"$tmp/lintian.log" 2>&1; then
      cat "$tmp/lintian.log" >&2
      fail "lintian reports errors in $package"
    fi
  done
else
  echo "lintian is not installed: the packages are not linted"
fi

exit $status
