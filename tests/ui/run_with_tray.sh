#!/usr/bin/env bash
# Runs a test program on an X display of its own (Xvfb) with a window
# manager (openbox) and a system tray (trayer owns _NET_SYSTEM_TRAY_S0),
# with Qt's X11 platform, so that the program's tray icon is embedded in a
# real tray and its window is minimized and maximized as on a desktop.
#   run_with_tray.sh [--no-tray] PROGRAM [ARGUMENTS...]
# With --no-tray there is no tray, and the keyboard starts with the US
# layout, for programs that grab keys, own selections and switch layouts.
# Exits with the program's status, or 77 (a skipped test) when a tool is
# missing. Every process it starts ends with it.
set -uo pipefail

tray=yes
if [ "${1:-}" = --no-tray ]; then
  tray=""
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--no-tray] PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

tools=(Xvfb openbox xdotool xwininfo xprop)
if [ -n "$tray" ]; then tools+=(trayer); else tools+=(setxkbmap); fi
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (see TEST_PACKAGES in scripts/deps.sh)"
    exit 77
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/lirno-tray.XXXXXX")"
xvfb_pid=""
wm_pid=""
tray_pid=""
test_pid=""

# shellcheck source=../support/processes.sh
source "$(dirname "$0")/../support/processes.sh"

# Ends what this script started: politely, then by force after 3 s.
cleanup() {
  local pids="$test_pid $tray_pid $wm_pid $xvfb_pid"
  # shellcheck disable=SC2086
  end_processes $pids
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Shows what a helper process said before it failed.
fail() {
  echo "run_with_tray.sh: $1" >&2
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Xvfb picks a free display itself and writes its number to the file; no
# guessing of free numbers. Two servers starting at the same moment may
# still pick the same number, and then the later one exits: start it again.
display=""
for _attempt in 1 2 3 4 5; do
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    read -r display <"$work/display" 2>/dev/null || true
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null && fail "Xvfb gave no display number in 10 s"
  sleep 0.$((RANDOM % 10))
done
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display"

# Without a window manager nobody answers Qt's minimize and maximize
# requests, and Qt would take a shown window for still minimized. The
# manager keeps its configuration and cache in the work folder.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
found=""
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    found=yes
    break
  fi
  kill -0 "$wm_pid" 2>/dev/null || fail "openbox exited at start"
  sleep 0.1
done
[ -n "$found" ] || fail "openbox did not take the screen in 10 s"

if [ -z "$tray" ]; then
  # The display starts with the US layout; the tests switch layouts on it.
  setxkbmap -layout us >"$work/setxkbmap.log" 2>&1 ||
    fail "setxkbmap could not set the US layout"
  export QT_QPA_PLATFORM=xcb
  # No desktop services: the tests bring their own D-Bus bus where they
  # need one, and never reach the user's.
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
  "$@" &
  test_pid=$!
  wait "$test_pid"
  status=$?
  test_pid=""
  exit "$status"
fi

# The tray host: a dock along the bottom edge of the screen.
trayer --edge bottom --align right --widthtype request --height 32 \
  >"$work/trayer.log" 2>&1 &
tray_pid=$!
found=""
for _ in $(seq 100); do
  if xdotool search --classname '^trayer$' >/dev/null 2>&1; then
    found=yes
    break
  fi
  kill -0 "$tray_pid" 2>/dev/null || fail "trayer exited at start"
  sleep 0.1
done
[ -n "$found" ] || fail "trayer showed no window in 10 s"

# The test waits for the tray selection itself (through Qt), and fails
# rather than skips when this host does not provide it.
export LIRNO_TRAY_HOST=trayer
export QT_QPA_PLATFORM=xcb
# The icon must go to the X11 tray, not to a desktop's D-Bus tray service.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME

"$@" &
test_pid=$!
wait "$test_pid"
status=$?
test_pid=""
exit "$status"
