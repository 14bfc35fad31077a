# Debian packages that the build and the tests need, installed when missing.
# Sourced by scripts/run, scripts/test and scripts/bench.

BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev
  libnuspell-dev libmarisa-dev hunspell-ru help2man groff-base libuchardet-dev
  libxcb1-dev libicu-dev
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libibus-1.0-dev libfcitx5core-dev libfcitx5utils-dev libfcitx5config-dev
  pybind11-dev python3-dev
)
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  xvfb xauth desktop-file-utils
  openbox trayer xdotool x11-utils
  dpkg-dev appstream lintian bash-completion man-db
  weston qt6-wayland x11-xkb-utils dbus-daemon
  ibus ibus-gtk3 python3-gi gir1.2-gtk-3.0 hunspell-en-us
  fcitx5 fcitx5-frontend-gtk3 fcitx5-frontend-qt6
  python3-pytest python3-dask python3-distributed python3-mypy
  hunspell-en-us
)
BENCH_PACKAGES=(
  libbenchmark-dev icu-devtools time fortunes-ru
  python3-dask python3-distributed parallel
)

# Installs the named packages that are not installed yet.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
