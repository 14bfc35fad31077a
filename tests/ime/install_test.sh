#!/bin/sh
# Installs the build into a scratch prefix and checks that the input
# method's files are where the frameworks look for them, the IBus component
# naming the engine under that prefix.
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
exit $status
