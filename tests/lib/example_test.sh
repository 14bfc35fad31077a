#!/bin/sh
# The C example gives lirno-convert's bytes, translating the whole text at
# once and in pieces.
#   example_test.sh EXAMPLE LIRNO_CONVERT TEXT
set -eu
example=$1
convert=$2
text=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
"$convert" --default-rules <"$text" >"$tmp/expected"
for mode in "" --pieces; do
  # shellcheck disable=SC2086
  "$example" $mode <"$text" >"$tmp/got"
  if ! cmp "$tmp/expected" "$tmp/got"; then
    diff "$tmp/expected" "$tmp/got" >&2 || true
    echo "FAIL: the example ${mode:-(whole)} differs from lirno-convert" >&2
    status=1
  fi
done
exit $status
