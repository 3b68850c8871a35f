#!/usr/bin/env bash
# Installs every Debian package that building, testing and the demo need.
# This is the only list of them. Packages already present are left alone.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config git
  # libraries the package links
  libusb-1.0-0-dev libhidapi-dev libudev-dev libplist-dev libsystemd-dev
  libcurl4-openssl-dev picojson-dev libjpeg-dev libgif-dev
  # command line parsing of luma-k90
  libcli11-dev
  # JUCE (the two desktop applications) and what its modules link
  juce-modules-source libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
  libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libasound2-dev
  libgtk-3-dev libgl-dev libpng-dev zlib1g-dev
  # emulated controller
  umockdev libumockdev-dev libglib2.0-dev
  # tests, benchmarks and fuzzing
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dbus dbus-daemon dbus-bin openssl python3 xvfb xauth clang libclang-rt-14-dev
  # image tool: screenshot of its window, reference conversion in its benchmark
  x11-apps x11-utils imagemagick
  # image tool: its desktop entry checked by the tests
  desktop-file-utils
  # uninstaller: its alerts answered under Xvfb, a font for their Japanese
  # texts, chattr for a package file it cannot delete
  xdotool fonts-ipafont-gothic e2fsprogs
  # Debian package: cpack's dependency scan and lintian; ar and tar rewrite
  # its data archive
  dpkg-dev file lintian binutils tar
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or with sudo) to install them." >&2
  exit 1
fi

# One line per step; apt's own output goes to the log file.
log="${TMPDIR:-/tmp}/luma-k90-install-deps.log"
: > "$log"
step() {
  local what="$1"
  shift
  echo "$what (log: $log)"
  if ! "$@" >> "$log" 2>&1; then
    echo "Failed: $what. The last lines of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
step "Updating the package lists" apt-get update
step "Installing ${#missing[@]} Debian packages" \
  apt-get install -y --no-install-recommends "${missing[@]}"
