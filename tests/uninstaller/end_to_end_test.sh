#!/usr/bin/env bash
# The installed Uninstaller from start to end. Installs the whole build into
# a temporary DESTDIR, gives a temporary HOME the agent's login item, another
# program's login item and the settings file, starts a private system bus
# with the recording logind stand-in, and runs the installed application
# under Xvfb twice: cancelled with Escape (nothing may change), then
# confirmed with Return after a screenshot of its confirmation alert.
# Afterwards no file of the install may be left, the settings file and the
# other login item must still be there, and exactly one Reboot request must
# have reached the stand-in. Then a second install, with a file of the
# user's among the programs and one file of the package that cannot be
# deleted, is confirmed again: its error alert (pictured) names both, and
# both stay.
#   end_to_end_test.sh <build folder> <install prefix> <logind stand-in>
#                      <bus configuration> <confirmation.png> <partial-removal.png>
set -euo pipefail
build="$1"
prefix="$2"
logind="$3"
bus_config="$4"
shot="$5"
partial_shot="$6"

work="$(mktemp -d)"
bus_pid=''
logind_pid=''
locked=''
cleanup() {
  [ -n "$locked" ] && unlock "$locked"
  [ -n "$logind_pid" ] && kill "$logind_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A file that cannot be deleted: immutable for root, who may delete anything
# else; in a read-only folder for anyone else.
lock() {
  if [ "$(id -u)" -eq 0 ]; then chattr +i "$1"; else chmod a-w "$(dirname "$1")"; fi
}
unlock() {
  if [ "$(id -u)" -eq 0 ]; then chattr -i "$1"; else chmod u+w "$(dirname "$1")"; fi
}

destdir="$work/destdir"
DESTDIR="$destdir" cmake --install "$build" >/dev/null
root="$destdir$prefix"
entry="$root/share/applications/luma-k90-uninstaller.desktop"
exe="$destdir$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")"
[ -x "$exe" ] || fail "the desktop entry names no installed program: $exe"

home="$work/home"
settings="$home/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist"
mkdir -p "$home/.config/autostart" "$(dirname "$settings")"
echo '<plist version="1.0"><dict/></plist>' > "$settings"
printf '[Desktop Entry]\nType=Application\nName=LUMA-K90 AutoLauncher\nExec=true\n' \
  > "$home/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop"
printf '[Desktop Entry]\nType=Application\nName=Other Program\nExec=true\n' \
  > "$home/.config/autostart/other.desktop"

# The private system bus and logind's stand-in; the real bus is never used.
sed "s|@SOCKET@|$work/system_bus_socket|" "$bus_config" > "$work/system-bus.conf"
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --config-file="$work/system-bus.conf" \
  --fork --nopidfile --print-address=1 --print-pid=1)
[ -n "$bus_address" ] || fail "no private system bus"
DBUS_SYSTEM_BUS_ADDRESS="$bus_address" "$logind" "$work/reboots" &
logind_pid=$!
for _ in $(seq 1 100); do [ -e "$work/reboots.ready" ] && break; sleep 0.1; done
[ -e "$work/reboots.ready" ] || fail "the logind stand-in did not start"

# A stand-in pkexec first on PATH, so that a run as an ordinary user never
# reaches the system's polkit: it records its arguments and runs the program.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s"\nexec "$@"\n' "$work/pkexec-calls" > "$work/bin/pkexec"
chmod 755 "$work/bin/pkexec"

files_under() { (cd "$1" && find . \( -type f -o -type l \) | sort); }
installed="$(files_under "$destdir")"

# One run of the application: for each pair of arguments, waits for the
# next alert, saves a picture of it when a file is named, answers it with
# the key and waits for it to go; then waits for the program's end.
cat > "$work/run.sh" <<'RUN'
set -u
exe="$1" log="$2"
shift 2
"$exe" > "$WORK/app-$log.log" 2>&1 &
app=$!
alerts() { xdotool search --onlyvisible --name 'LUMA-K90' 2>/dev/null; }
while [ $# -ge 2 ]; do
  key="$1" picture="$2"
  shift 2
  window="$(timeout 30 xdotool search --sync --onlyvisible --name 'LUMA-K90' | head -n 1)"
  [ -n "$window" ] || { echo "no alert window before $key"; kill $app; exit 1; }
  sleep 1
  if [ -n "$picture" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" \
      "$picture"
  fi
  xdotool windowfocus --sync "$window" key "$key"
  for _ in $(seq 1 300); do alerts | grep -q -x "$window" || break; sleep 0.1; done
done
for _ in $(seq 1 300); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
if kill -0 $app 2>/dev/null; then echo "still running after the alerts"; kill $app; exit 1; fi
wait $app
RUN

in_session() {
  env -u XDG_CONFIG_HOME HOME="$home" LUMA_K90_ROOT="$root" \
    DBUS_SYSTEM_BUS_ADDRESS="$bus_address" LANGUAGE=en WORK="$work" PATH="$work/bin:$PATH" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" "$exe" "$@"
}

in_session cancelled Escape "" || fail "cancelled run: $(cat "$work/app-cancelled.log")"
[ "$(files_under "$destdir")" = "$installed" ] || fail "cancelling changed the install"
[ -e "$home/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop" ] ||
  fail "cancelling removed the login item"
[ ! -s "$work/reboots" ] || fail "cancelling asked for a restart"
[ ! -e "$work/pkexec-calls" ] || fail "cancelling ran the removal script"

in_session confirmed Return "$shot" || fail "confirmed run: $(cat "$work/app-confirmed.log")"
echo "screenshot: $shot"
left="$(files_under "$destdir")"
[ -z "$left" ] || fail "left of the install: $left"
[ ! -e "$root" ] || fail "the package root is still there"
[ -f "$settings" ] || fail "the settings file was removed"
[ ! -e "$home/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop" ] ||
  fail "the login item is still there"
[ -f "$home/.config/autostart/other.desktop" ] || fail "another program's login item was removed"
[ "$(cat "$work/reboots")" = "Reboot interactive=1 allow-interactive-authorization=1" ] ||
  fail "restart requests: $(cat "$work/reboots")"
# The script ran through pkexec exactly when the test is not root.
script="$root/Applications/Veltran/LUMA-K90/Uninstaller.app/Contents/Resources/Uninstaller.sh"
if [ "$(id -u)" -eq 0 ]; then
  [ ! -e "$work/pkexec-calls" ] || fail "pkexec was used by root"
else
  [ "$(cat "$work/pkexec-calls")" = "$script" ] || fail "pkexec calls: $(cat "$work/pkexec-calls")"
fi
echo "removed everything, one restart request"

# The partial removal: the package's files around the two go, the alert
# names both (its texts read before the script deleted them), the restart
# is still asked for.
rm -rf "$destdir"
DESTDIR="$destdir" cmake --install "$build" >/dev/null
printf '[Desktop Entry]\nType=Application\nName=LUMA-K90 AutoLauncher\nExec=true\n' \
  > "$home/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop"
apps="$root/Applications/Veltran/LUMA-K90"
setlist="$apps/my setlist.txt"
echo "1. intro" > "$setlist"
locked="$apps/LUMA-K90 Setup.app/Contents/Info.plist"
if ! lock "$locked" 2>/dev/null; then
  # Some file systems (overlay, tmpfs on old kernels) take no immutable flag.
  locked=''
  echo "partial removal not tried: no way to make a file undeletable in $work"
  exit 0
fi
in_session partial Return "" Return "$partial_shot" ||
  fail "partial run: $(cat "$work/app-partial.log")"
echo "screenshot: $partial_shot"
[ -f "$setlist" ] || fail "the user's file was removed"
[ -f "$locked" ] || fail "the locked file is gone"
[ ! -e "$apps/Uninstaller.app" ] || fail "the uninstaller is still there"
[ ! -e "$apps/LUMA-K90 Setup.app/Contents/MacOS/LUMA-K90 Setup" ] ||
  fail "the setup utility's program is still there"
[ "$(grep -c -x "Reboot interactive=1 allow-interactive-authorization=1" "$work/reboots")" = 2 ] ||
  fail "restart requests after the partial removal: $(cat "$work/reboots")"
echo "partial removal: both named, both kept, one restart request"
