#!/bin/sh
# The manuals render without a warning, hold their sections once each, and
# lirno-convert(1) says what the program does: the usage, every option and
# the exit statuses of its --help, and the built-in spellings it really uses.
#   manual_pages_test.sh MAN_DIR LIRNO_CONVERT VERSION
set -eu
man_dir=$1
convert=$2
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

# The text of a page with every paragraph on one line.
render() {
  zcat "$1" | LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=2000n -P-cbou 2>/dev/null
}
# The lines of one section of a rendered page, without their indentation.
section() {
  awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next }
                    inside && NF { sub(/^ +/, ""); print }'
}
squeeze() { tr -s ' \n' '  ' | sed -e 's/^ //' -e 's/ $//'; }

for page in lirno lirno-convert; do
  file=$man_dir/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "no manual $file"
    continue
  fi
  # The checks of Debian's man and of groff itself, all warnings on.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$file" 2>&1 >/dev/null; zcat "$file" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page(1) renders with warnings: $warnings"
  render "$file" >"$tmp/$page.txt"
  case $page in
    lirno) sections='NAME|SYNOPSIS|DESCRIPTION|FILES|SEE ALSO|AUTHOR' ;;
    *) sections='NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXIT STATUS|FILES|EXAMPLES|SEE ALSO' ;;
  esac
  echo "$sections" | tr '|' '\n' | while read -r name; do
    count=$(grep -cx "$name" "$tmp/$page.txt" || true)
    [ "$count" = 1 ] || echo "$name" >>"$tmp/bad-sections"
  done
  if [ -s "$tmp/bad-sections" ]; then
    fail "$page(1) lacks or repeats the sections: $(squeeze <"$tmp/bad-sections")"
    rm "$tmp/bad-sections"
  fi
  grep -q "^$page $version " "$tmp/$page.txt" ||
    fail "$page(1) does not name version $version in its footer"
done
# lirno(1) lists the menus of the built program, the newest items among them.
if [ -f "$tmp/lirno.txt" ]; then
  for item in 'Select All (Ctrl+A)' 'Start in the Tray' 'Keep Lone Brackets' \
    'Reopen with Encoding › UTF-8, UTF-16, Windows-1251, KOI8-R, CP866'; do
    section MENUS <"$tmp/lirno.txt" | squeeze | grep -qF "$item" ||
      fail "lirno(1) does not list the menu item '$item'"
  done
fi
[ -f "$tmp/lirno-convert.txt" ] || exit 1
page=$tmp/lirno-convert.txt

# The synopsis is the usage of --help, however it is wrapped.
"$convert" --help >"$tmp/help"
usage=$(awk '/^Usage:/ { on = 1; sub(/^Usage:/, "") } on && !NF { exit }
             on { print }' "$tmp/help" | squeeze)
synopsis=$(section SYNOPSIS <"$page" | squeeze)
[ "$synopsis" = "$usage" ] ||
  fail "the synopsis '$synopsis' differs from the usage '$usage'"

# Every option that --help lists has its entry under OPTIONS.
section OPTIONS <"$page" >"$tmp/options"
awk '/^Options:/ { on = 1; next } on && /^[^ ]/ { exit }
     on && match($0, /^ +-/) && RLENGTH <= 11 { print }' "$tmp/help" |
  sed -E 's/^ +(-[^ ,]*(, -[^ ,]*)*).*/\1/' | tr ',' '\n' |
  sed 's/^ *//' | while read -r option; do
    grep -Eq -- "^$option([ ,]|$)|, $option([ ,]|$)" "$tmp/options" ||
      echo "$option" >>"$tmp/missing"
  done
[ ! -s "$tmp/missing" ] ||
  fail "options of --help missing from the manual: $(squeeze <"$tmp/missing")"

section 'EXIT STATUS' <"$page" >"$tmp/exit"
for code in 0 1 2; do
  grep -q "^$code " "$tmp/exit" || fail "EXIT STATUS does not explain $code"
done

# The table of built-in spellings is the one the converter applies.
awk '/The built-in spellings:$/ { on = 1; next }
     on && !NF { if (rows) exit; next }
     on { rows = 1; for (i = 1; i < NF; i += 2) print $i, $(i + 1) }' \
  "$page" >"$tmp/table"
[ "$(wc -l <"$tmp/table")" = 33 ] ||
  fail "the table of spellings has $(wc -l <"$tmp/table") letters, not 33"
letters=$(cut -d' ' -f1 "$tmp/table" | squeeze)
spellings=$(cut -d' ' -f2 "$tmp/table" | squeeze)
converted=$(printf '%s\n' "$letters" |
  "$convert" --default-rules --stage transliterate)
[ "$converted" = "$spellings" ] ||
  fail "the manual spells '$letters' as '$spellings', the converter as '$converted'"

exit $status
