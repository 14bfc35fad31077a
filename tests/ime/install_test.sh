#!/bin/sh
# Installs the build into a scratch prefix and checks that the input
# method's files are where the frameworks look for them: the IBus component
# naming the engine under that prefix, and the Fcitx 5 addon and its files.
#   install_test.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || {
  cat "$prefix/install.log" >&2
  exit 1
}
component=$prefix/share/ibus/component/lirno.xml
[ -f "$component" ] || fail "no $component"
engine=$(sed -n 's:.*<exec>\(.*\) --ibus</exec>.*:\1:p' "$component")
[ "$engine" = "$prefix/libexec/lirno-ibus-engine" ] ||
  fail "the component names '$engine'"
[ -x "$engine" ] || fail "$engine is not an installed program"
for file in share/fcitx5/addon/lirno.conf share/fcitx5/inputmethod/lirno.conf; do
  [ -f "$prefix/$file" ] || fail "no $prefix/$file"
done
addon=$(find "$prefix" -path '*/fcitx5/liblirno-fcitx5.so')
[ -n "$addon" ] || fail "no Fcitx 5 addon under $prefix"
grep -qx 'Library=liblirno-fcitx5' "$prefix/share/fcitx5/addon/lirno.conf" ||
  fail "the addon file does not name liblirno-fcitx5"
exit $status
