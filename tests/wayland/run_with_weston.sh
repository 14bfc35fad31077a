#!/usr/bin/env bash
# Runs a test program in a Wayland session of its own: a headless weston
# (no screen, no input devices, no Xwayland) with its desktop shell, and
# Qt's Wayland platform, so that the program's windows are real xdg-shell
# toplevels that a compositor maps, places and configures.
#   run_with_weston.sh PROGRAM [ARGUMENTS...]
# Exits with the program's status, or 77 (a skipped test) when weston or
# Qt's Wayland plugin is missing. Every process it starts ends with it.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

if ! command -v weston >/dev/null 2>&1; then
  echo "SKIP: weston is not installed (see TEST_PACKAGES in scripts/deps.sh)"
  exit 77
fi

# Qt's plugin folders: the ones the environment adds, then the installed
# ones (qtpaths6 comes with the development tools; without it, the places
# where Debian puts them).
plugin_dirs=()
if [ -n "${QT_PLUGIN_PATH:-}" ]; then
  IFS=: read -r -a plugin_dirs <<<"$QT_PLUGIN_PATH"
fi
if command -v qtpaths6 >/dev/null 2>&1; then
  plugin_dirs+=("$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)")
fi
plugin_dirs+=(/usr/lib/*/qt6/plugins /usr/lib/qt6/plugins)
plugin=""
for dir in "${plugin_dirs[@]}"; do
  for file in "$dir"/platforms/libqwayland-*.so; do
    [ -e "$file" ] && plugin="$file" && break 2
  done
done
if [ -z "$plugin" ]; then
  echo "SKIP: Qt's Wayland platform plugin is not installed (qt6-wayland," \
    "see TEST_PACKAGES in scripts/deps.sh)"
  exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/lirno-wayland.XXXXXX")"
weston_pid=""
test_pid=""

# shellcheck source=../support/processes.sh
source "$(dirname "$0")/../support/processes.sh"

# Ends what this script started: politely, then by force after 3 s. The
# shell's helper clients (its panel, its on-screen keyboard) are weston's
# children and end with it.
cleanup() {
  local pids="$test_pid $weston_pid"
  if [ -n "$weston_pid" ]; then
    pids="$pids $(cat /proc/"$weston_pid"/task/*/children 2>/dev/null)"
  fi
  # shellcheck disable=SC2086
  end_processes $pids
  [ -n "${socket_path:-}" ] && rm -f "$socket_path" "$socket_path.lock"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Shows what weston said before it failed.
fail() {
  echo "run_with_weston.sh: $1" >&2
  [ -s "$work/weston.log" ] && {
    echo "--- $work/weston.log" >&2
    cat "$work/weston.log" >&2
  }
  exit 1
}

# The compositor's socket lives in the runtime folder, which must be the
# user's own and private (0700), and short enough for a socket's path
# (108 bytes). The test's own folder is kept when it qualifies, since the
# program keeps its other runtime files there too.
socket="lirno-wayland-$$"
runtime="${XDG_RUNTIME_DIR:-}"
if [ -z "$runtime" ] || [ ! -d "$runtime" ] || [ ! -O "$runtime" ] ||
  [ "$(stat -c %a "$runtime")" != 700 ] ||
  [ $((${#runtime} + ${#socket} + 7)) -gt 107 ]; then
  runtime="$work/runtime"
  mkdir -m 0700 "$runtime"
fi
export XDG_RUNTIME_DIR="$runtime"
socket_path="$runtime/$socket"

# No configuration file: the same compositor whatever the machine's
# weston.ini says. One output of 800 x 800 at 96 dpi, the screen of Qt's
# offscreen platform that the window tests are written for; the idle time
# 0 keeps it from ever blanking.
weston --backend=headless-backend.so --shell=desktop-shell.so \
  --socket="$socket" --width=800 --height=800 --idle-time=0 \
  --no-config --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$socket_path" ] && break
  running "$weston_pid" || fail "weston exited at start"
  sleep 0.1
done
[ -S "$socket_path" ] || fail "weston made no socket in 10 s"

# Qt's Wayland platform and nothing else: no X server to fall back to, no
# desktop's D-Bus services (a tray, a portal) from the machine's session.
export WAYLAND_DISPLAY="$socket"
export QT_QPA_PLATFORM=wayland
# Tells the test that the session is this private one, not the user's.
export LIRNO_WAYLAND_SESSION=weston-headless
unset DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME
# A headless weston has no seat, and Qt's Wayland input method dereferences
# the missing keyboard on the first key a text field gets: no input method.
export QT_IM_MODULE=none
# Qt's own title bars would shift the window's contents from its frame
# (pos() is the frame's corner, -3,-30); without them the geometry is the
# surface's, as under the X11 tests. A run may set 0 to see them.
: "${QT_WAYLAND_DISABLE_WINDOWDECORATION:=1}"
export QT_WAYLAND_DISABLE_WINDOWDECORATION

"$@" &
test_pid=$!
wait "$test_pid"
status=$?
test_pid=""
exit "$status"
