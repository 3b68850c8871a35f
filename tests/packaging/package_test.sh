#!/usr/bin/env bash
# The Debian package, built with cpack from the build folder.
#
# Always: the package holds every file a plain install lays down under the
# package root and every file of the system places, and nothing else; its
# dependencies come from the linked libraries; lintian finds no error or
# warning; every desktop entry validates and names an installed program and
# icon; the udev rule parses; no text file names the build or source folder.
#
# As root on a machine where the package is not installed, also: apt-get
# installs it, the files are where the system looks, luma-k90-info runs from
# the PATH inside the emulator, apt-get removes it and nothing of it is
# left; then it is installed again and the uninstaller's removal script
# removes it through the package manager. The package is removed (and its
# record purged) on every way out, so the machine stays as it was.
#   package_test.sh <build folder> <package name> <version> <package root>
set -euo pipefail
build="$1"
name="$2"
version="$3"
root="$4"

work="$(mktemp -d)"
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ] && dpkg-query -W "$name" >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$name" >/dev/null 2>&1 || true
    dpkg --purge "$name" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- Build ------------------------------------------------------------------
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb="$work/out/${name}_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# ---- Contents ---------------------------------------------------------------
# What the install rules lay down: the plain install (without the udev rule
# of LUMA_UDEV_RULES_DIR, which the package has in the system's folder) and
# the system places, under the package's own root.
expected="$work/expected"
for component in Unspecified system; do
  DESTDIR="$expected" cmake --install "$build" --prefix "$root" --component "$component" \
    > /dev/null
done
dpkg-deb -x "$deb" "$work/tree"
files_under() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort); }
files_under "$expected" > "$work/expected.list"
files_under "$work/tree" > "$work/package.list"
missing="$(comm -23 "$work/expected.list" "$work/package.list")"
[ -z "$missing" ] || fail "installed but not packaged: $missing"
extra="$(comm -13 "$work/expected.list" "$work/package.list" |
  grep -v -x -e /usr/lib/udev/rules.d/70-luma-k90.rules -e "/usr/share/doc/$name/copyright" \
    -e "/usr/share/doc/$name/changelog.gz" -e "/usr/share/lintian/overrides/$name" || true)"
[ -z "$extra" ] || fail "packaged but not installed: $extra"
for place in /usr/lib/udev/rules.d/70-luma-k90.rules /usr/bin/luma-k90-info \
    /etc/xdg/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop \
    /usr/share/applications/luma-k90-uninstaller.desktop /usr/share/man/man1/luma-k90-info.1.gz; do
  grep -q -x "$place" "$work/package.list" || fail "$place is not in the package"
done
[ "$(readlink "$work/tree/usr/bin/luma-k90-info")" = "$root/bin/luma-k90-info" ] ||
  fail "/usr/bin/luma-k90-info does not link to the package root"
leaks="$(grep -rIl -F -e "$build" -e "$(cd "$(dirname "$0")/../.." && pwd)" "$work/tree" || true)"
[ -z "$leaks" ] || fail "files that name the build or source folder: $leaks"

# No folder above the package root: dpkg would take it for the package's
# own and remove it with the package (the system's /opt) when it is empty.
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { print $6 }' > "$work/folders.list"
above="${root%/*}"
while [ -n "$above" ]; do
  ! grep -q -F -x ".$above/" "$work/folders.list" || fail "the package lists the folder $above"
  above="${above%/*}"
done
grep -q -F -x ".$root/" "$work/folders.list" || fail "the package does not list its root $root"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libusb-1.0-0 libhidapi-hidraw0 libplist3 libsystemd0 libumockdev0; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v -x -e '' -e control \
  -e md5sums -e postinst -e postrm > "$work/extra-control" || true
[ ! -s "$work/extra-control" ] || fail "control files: $(cat "$work/extra-control")"

# ---- lintian ----------------------------------------------------------------
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

# ---- Desktop entries and the udev rule ---------------------------------------
desktop_entries() {
  grep -E '^/(usr/share/applications|etc/xdg/autostart)/.*\.desktop$' "$work/package.list" |
    sed "s|^|$1|"
}
check_entries() {
  local tree="$1" entry exec icon
  for entry in $(desktop_entries "$tree"); do
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    exec="$(sed -n 's/^Exec="\([^"]*\)".*/\1/p' "$entry")"
    [ -x "$tree$exec" ] || fail "$entry runs no installed program: $exec"
    icon="$(sed -n 's/^Icon=//p' "$entry")"
    if [ -n "$icon" ]; then
      compgen -G "$tree/usr/share/icons/hicolor/*/apps/$icon.[ps][nv]g" >/dev/null ||
        fail "$entry: no icon $icon"
    fi
  done
}
[ "$(desktop_entries "$work/tree" | wc -l)" -ge 3 ] || fail "desktop entries: $(desktop_entries "$work/tree")"
check_entries "$work/tree"

# Each rule line: comma-separated KEY or KEY{attribute}, an operator and a
# quoted value.
check_udev_rule() {
  local rule="$1"
  if command -v udevadm >/dev/null 2>&1 && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$rule" >/dev/null || fail "udevadm verify $rule"
  fi
  local pair='[A-Z_]+(\{[^}]+\})?(==|!=|\+=|-=|:=|=)"[^"]*"'
  local bad
  bad="$(grep -v -e '^#' -e '^[[:space:]]*$' "$rule" |
    grep -v -E "^$pair(, *$pair)*$" || true)"
  [ -z "$bad" ] || fail "lines of $rule that do not parse: $bad"
  grep -q 'TAG+="uaccess"' "$rule" || fail "$rule gives no access"
}
check_udev_rule "$work/tree/usr/lib/udev/rules.d/70-luma-k90.rules"
echo "contents, lintian, desktop entries and udev rule checked"

# ---- Install, run, remove -----------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
  exit 0
fi
# One package test at a time on this machine: a lock on dpkg's folder, which
# leaves no file behind.
exec 9< /var/lib/dpkg
flock 9
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q -v 'not-installed'; then
  echo "$name is installed on this machine: it is left alone and not installed here"
  exit 0
fi
[ ! -e "$root" ] || fail "$root exists without the package: it is left alone"

install_package() {
  installed_here=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
    > "$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
}
nothing_left() {
  local path left=''
  while IFS= read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then left="$left $path"; fi
  done < "$work/package.list"
  [ -z "$left" ] || fail "left after $1:$left"
  [ ! -e "$root" ] || fail "$root is left after $1"
}

install_package
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || fail "$path is not installed"
done < "$work/package.list"
check_entries ""
check_udev_rule /usr/lib/udev/rules.d/70-luma-k90.rules
# The command from the PATH, as a user's shell finds it.
[ "$(env PATH=/usr/local/bin:/usr/bin:/bin sh -c 'command -v luma-k90-info')" = /usr/bin/luma-k90-info ] ||
  fail "luma-k90-info is not on the PATH"
info="$(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" \
  luma-k90-emulator run --controllers 1 -- luma-k90-info 2>&1)" ||
  fail "luma-k90-info in the emulator: $info"
[[ "$info" == *"Controller 0"*"product ID 0x0009"* ]] || fail "luma-k90-info printed: $info"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "$name" > "$work/apt.log" 2>&1 ||
  fail "apt-get remove: $(cat "$work/apt.log")"
nothing_left "apt-get remove"
dpkg --purge "$name" > /dev/null 2>&1
# The folder that holds the package root is the system's: it stays, empty
# or not.
[ -d "${root%/*}" ] || fail "purging the package removed ${root%/*}"

# The uninstaller's removal script goes through the package manager.
install_package
"$root/Applications/Veltran/LUMA-K90/Uninstaller.app/Contents/Resources/Uninstaller.sh" \
  > "$work/uninstaller.log" 2>&1 || fail "removal script: $(cat "$work/uninstaller.log")"
dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q -E 'not-installed|config-files' ||
  fail "the removal script left the package installed"
nothing_left "the removal script"
dpkg --purge "$name" > /dev/null 2>&1
installed_here=0
echo "installed, run from the PATH, removed by apt-get and by the removal script"
