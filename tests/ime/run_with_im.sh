#!/usr/bin/env bash
# Runs a test program beside an input-method framework of its own on a
# D-Bus session bus of its own, with configuration and caches in a private
# folder and no user interface:
#   run_with_im.sh ibus COMPONENT_DIR PROGRAM [ARGUMENTS...]
#     ibus-daemon without a panel, settings in a key file, the components
#     of COMPONENT_DIR only, the engine "lirno" announced;
#   run_with_im.sh fcitx5 BUILD_DIR PROGRAM [ARGUMENTS...]
#     fcitx5 with the D-Bus frontend, the keyboard and the addon of
#     BUILD_DIR (lib/fcitx5, share/fcitx5) alone, Lirno the only input method.
# LIRNO_IM names the framework for the program. Exits with the program's
# status, or 77 (a skipped test) when a tool is missing. Every process it
# starts ends with it.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 ibus|fcitx5 DIR PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
framework=$1
case $framework in
  ibus) tools=(ibus-daemon ibus) ;;
  fcitx5) tools=(fcitx5 dbus-send) ;;
  *) echo "run_with_im.sh: unknown framework $framework" >&2; exit 2 ;;
esac
for tool in "${tools[@]}" dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (see TEST_PACKAGES in scripts/deps.sh)"
    exit 77
  fi
done
if [ -z "${LIRNO_IM_SESSION:-}" ]; then
  export LIRNO_IM_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

dir=$2
shift 2
work="$(mktemp -d "${TMPDIR:-/tmp}/lirno-im.XXXXXX")"
daemon_pid=""
test_pid=""

# shellcheck source=../support/processes.sh
source "$(dirname "$0")/../support/processes.sh"

cleanup() {
  # shellcheck disable=SC2086
  end_processes $test_pid $daemon_pid
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export LIRNO_IM=$framework
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$work/config}
export XDG_CACHE_HOME=$work/cache
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

# True once the framework answers with the engine.
if [ "$framework" = ibus ]; then
  export GSETTINGS_BACKEND=keyfile
  export IBUS_COMPONENT_PATH=$dir
  ibus-daemon --panel=disable --emoji-extension=disable --config=disable \
    --cache=none >"$work/daemon.log" 2>&1 &
  daemon_pid=$!
  ready() { ibus list-engine 2>/dev/null | grep -q lirno; }
else
  system_addons=$(find /usr/lib -maxdepth 3 -path '*fcitx5/libdbusfrontend.so' |
    head -n 1)
  export FCITX_ADDON_DIRS=$dir/lib/fcitx5:${system_addons%/*}
  export XDG_DATA_DIRS=$dir/share:/usr/share
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=lirno

[Groups/0/Items/0]
Name=lirno
Layout=

[GroupOrder]
0=Default
PROFILE
  # LIRNO_IM_UI=1 keeps fcitx5's own window for the candidates, on the X
  # display (for pictures of it); else fcitx5 sees no display at all.
  if [ -n "${LIRNO_IM_UI:-}" ]; then
    fcitx5 --disable=all --enable=dbus,dbusfrontend,keyboard,lirno,xcb,classicui \
      >"$work/daemon.log" 2>&1 &
  else
    env -u DISPLAY -u WAYLAND_DISPLAY fcitx5 --disable=all \
      --enable=dbus,dbusfrontend,keyboard,lirno >"$work/daemon.log" 2>&1 &
  fi
  daemon_pid=$!
  # Asking the bus itself, so that no second fcitx5 is started on demand.
  ready() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
      string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
  }
fi
up=""
for _ in $(seq 150); do
  if ready; then
    up=yes
    break
  fi
  running "$daemon_pid" || break
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "run_with_im.sh: $framework did not start with the lirno engine" >&2
  cat "$work/daemon.log" >&2
  exit 1
fi

run_test_program "$@"
