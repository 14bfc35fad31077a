#!/bin/bash
# The bash completion of lirno-convert offers what the program takes: every
# option of its --help, the stages of its usage, encodings that it accepts,
# the letter numbers of --rule, and file names (all words after "--").
#   completion_test.sh COMPLETION_SCRIPT LIRNO_CONVERT
set -u
script=$(realpath "$1")
convert=$(realpath "$2")
# The completion asks the program itself for its Latin schemes.
PATH=$(dirname "$convert"):$PATH
helpers=/usr/share/bash-completion/bash_completion
if [ ! -r "$helpers" ]; then
  echo "SKIP: bash-completion is not installed ($helpers)"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config"
mkdir -p "$XDG_CONFIG_HOME" "$tmp/files/sub"
touch "$tmp/files/notes.txt" "$tmp/files/-dash.txt"
cd "$tmp/files" || exit 1

# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$script"
if ! declare -F _lirno_convert >/dev/null; then
  echo "FAIL: $script defines no completion function _lirno_convert" >&2
  exit 1
fi
# Outside a real completion compopt refuses to run; what it would set is not
# part of the offers checked here.
# shellcheck disable=SC2317
compopt() { :; }

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# Prints the sorted offers for a command line that ends at the cursor, its
# words split as readline splits them ("=" is a word of its own).
offers() {
  local line=$1
  read -r -a COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _lirno_convert lirno-convert "${COMP_WORDS[COMP_CWORD]}" \
    "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# Each row: the command line, then what it must offer.
while IFS='|' read -r line expected; do
  got=$(offers "$line")
  [ "$got" = "$expected" ] || fail "'$line' offers '$got', expected '$expected'"
done <<'ROWS'
lirno-convert --st|--stage
lirno-convert --no-s|--no-spell
lirno-convert --no|--no-dictionary --no-fix-layout --no-keep-english --no-keep-links --no-keep-lone-brackets --no-spell
lirno-convert --stage |all correct dictionary guard transliterate
lirno-convert --direction |both cyrillic latin
lirno-convert --latin-scheme i|icao iso9
lirno-convert --latin-scheme=w|wikipedia
lirno-convert --stage tr|transliterate
lirno-convert --stage=g|guard
lirno-convert --encoding koi|koi8-r koi8-u
lirno-convert --encoding=windows|windows-1251
lirno-convert --encoding a|auto
lirno-convert --from a|auto
lirno-convert --to a|
lirno-convert --to=utf-32|utf-32 utf-32be utf-32le
lirno-convert --rule 3|30= 31= 32= 33= 3=
lirno-convert --rule 26=s|
lirno-convert --version |
lirno-convert no|notes.txt
lirno-convert --encoding cp866 no|notes.txt
lirno-convert -d|
lirno-convert -- -d|-dash.txt
lirno-convert -- --st|
lirno-convert s|sub
ROWS

# Every option of --help is offered, and nothing else.
help_options=$("$convert" --help |
  awk '/^Options:/ { on = 1; next } on && /^[^ ]/ { exit }
       on && match($0, /^ +-/) && RLENGTH <= 11 { print }' |
  sed -E 's/^ +(-[^ ,]*(, -[^ ,]*)*).*/\1/' | tr ',' '\n' | sed 's/^ *//' |
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
got=$(offers "lirno-convert -")
[ "$got" = "$help_options" ] ||
  fail "the options offered, '$got', are not those of --help, '$help_options'"

# The stages offered are those of the usage.
stages=$("$convert" --help | sed -nE 's/.*--stage ([a-z|]+).*/\1/p' | head -1 |
  tr '|' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
got=$(offers "lirno-convert --stage ")
[ "$got" = "$stages" ] || fail "the stages offered, '$got', are not '$stages'"

# Every encoding offered converts an empty input.
for option in --encoding --from --to; do
  for encoding in $(offers "lirno-convert $option "); do
    "$convert" "$option" "$encoding" </dev/null >/dev/null 2>"$tmp/err" ||
      fail "lirno-convert refuses $option $encoding: $(cat "$tmp/err")"
  done
done

exit $status
