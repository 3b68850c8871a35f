# Shared by the setup utility's end-to-end tests; sourced with the build
# folder and the pictures' folder as its arguments. Installs the build into a
# temporary package root, finds the utility through its desktop entry and
# gives a temporary HOME its settings file. `run_inside N` then runs
# "$work/inside.sh" with the utility's surroundings: a private session bus,
# Xvfb and an emulated bus with N controllers. The inside script sources
# "$SUPPORT" (e2e_inside.sh) for its window helpers.
set -euo pipefail
build="$1"
shots="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$work/root"
cmake -DCMAKE_INSTALL_PREFIX="$root" -P "$build/cmake_install.cmake" >/dev/null
entry="$root/share/applications/luma-k90-setup.desktop"
exe="$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")"
[ -x "$exe" ] || fail "the desktop entry names no installed program: $exe"

home="$work/home"
settings="$home/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist"
mkdir -p "$(dirname "$settings")" "$shots"

# write_settings <the dictionary's XML>
write_settings() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>%s</dict></plist>\n' \
    "$1" > "$settings"
}

# run_inside <controllers plugged at the start>
run_inside() {
  local status=0
  ROOT="$root" EXE="$exe" WORK="$work" SHOTS="$shots" HOME="$home" LUMA_K90_ROOT="$root" \
    SETTINGS="$settings" SUPPORT="$(dirname "${BASH_SOURCE[0]}")/e2e_inside.sh" \
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$root/bin/luma-k90-emulator" run --controllers "$1" -- bash "$work/inside.sh" || status=$?
  [ $status -eq 0 ] || { cat "$work/app.log" >&2; fail "the run ended with $status"; }
}
