#!/usr/bin/env bash
# Runs a test program beside an ibus-daemon of its own on a D-Bus session
# bus of its own: no panel, settings in a key file, the components of
# COMPONENT_DIR only, configuration and caches in a private folder.
#   run_with_ibus.sh COMPONENT_DIR PROGRAM [ARGUMENTS...]
# Exits with the program's status, or 77 (a skipped test) when a tool is
# missing. Every process it starts ends with it.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 COMPONENT_DIR PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
for tool in ibus-daemon ibus dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (see TEST_PACKAGES in scripts/deps.sh)"
    exit 77
  fi
done
if [ -z "${LIRNO_IBUS_SESSION:-}" ]; then
  export LIRNO_IBUS_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

components=$1
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/lirno-ibus.XXXXXX")"
daemon_pid=""
test_pid=""

# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"

cleanup() {
  # shellcheck disable=SC2086
  end_processes $test_pid $daemon_pid
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export GSETTINGS_BACKEND=keyfile
export IBUS_COMPONENT_PATH=$components
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$work/config}
export XDG_CACHE_HOME=$work/cache
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

ibus-daemon --panel=disable --emoji-extension=disable --config=disable \
  --cache=none \
  >"$work/ibus-daemon.log" 2>&1 &
daemon_pid=$!
up=""
for _ in $(seq 100); do
  if ibus address >/dev/null 2>&1 && ibus list-engine 2>/dev/null | grep -q lirno; then
    up=yes
    break
  fi
  running "$daemon_pid" || break
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "run_with_ibus.sh: ibus-daemon did not start with the lirno engine" >&2
  cat "$work/ibus-daemon.log" >&2
  exit 1
fi

run_test_program "$@"
