#!/bin/sh
# Builds the Debian package from the build tree, checks its files, their
# owners and modes, and its control fields; unpacks it into a scratch root
# and runs the converter from there with the system's libraries only. lintian,
# when installed, must report no error.
#   package_test.sh CPACK BUILD_DIR VERSION
set -eu
cpack=$1
build=$2
version=$3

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
deb=$tmp/out/lirno_${version}_${arch}.deb
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" \
    >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
fi
if [ ! -f "$deb" ]; then
  ls "$tmp/out" >&2
  fail "no package named $(basename "$deb")"
  exit 1
fi

# Exactly these files, owned by root; the programs executable, the rest not.
dpkg-deb -c "$deb" >"$tmp/listing"
sed -e 's/^/  /' >"$tmp/expected" <<FILES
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
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print "  " $6 }' "$tmp/listing" |
  LC_ALL=C sort >"$tmp/actual"
LC_ALL=C sort -o "$tmp/expected" "$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/actual" >&2; then
  fail "the package's files differ from the expected ones (- expected, + found)"
fi
awk '$2 != "root/root" ||
     ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
     ($6 ~ /^\.\/usr\/(bin|libexec)\// && $1 !~ /^d/ && $1 != "-rwxr-xr-x") ||
     ($6 !~ /^\.\/usr\/(bin|libexec)\// && $1 !~ /^d/ && $1 != "-rw-r--r--")' \
  "$tmp/listing" >"$tmp/bad-modes"
if [ -s "$tmp/bad-modes" ]; then
  cat "$tmp/bad-modes" >&2
  fail "files with another owner or mode"
fi

# Control fields: each row is a field and an extended regular expression
# that its value must match.
while IFS='|' read -r field pattern; do
  value=$(dpkg-deb -f "$deb" "$field")
  if ! printf '%s\n' "$value" | grep -Eq -- "$pattern"; then
    fail "control field $field is '$value', expected to match /$pattern/"
  fi
done <<FIELDS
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

# The unpacked programs find every library in the system and none in the
# build tree.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
for program in bin/lirno bin/lirno-convert libexec/lirno-ibus-engine; do
  if env -u LD_LIBRARY_PATH ldd "$root/usr/$program" | grep 'not found' >&2; then
    fail "$program needs a library that is not installed"
  fi
  if readelf -d "$root/usr/$program" | grep -E 'R(UN)?PATH' >&2; then
    fail "$program keeps a library search path"
  fi
done
got=$(env -u LD_LIBRARY_PATH "$root/usr/bin/lirno-convert" --version)
[ "$got" = "lirno-convert $version" ] || fail "--version printed '$got'"
got=$(printf 'Privet\n' |
  env -u LD_LIBRARY_PATH "$root/usr/bin/lirno-convert" --default-rules)
[ "$got" = "Привет" ] || fail "the unpacked converter gave '$got' for Privet"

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
  if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1; then
    cat "$tmp/lintian.log" >&2
    fail "lintian reports errors"
  fi
else
  echo "lintian is not installed: the package is not linted"
fi

exit $status
