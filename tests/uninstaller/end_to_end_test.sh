#!/usr/bin/env bash
# The installed Uninstaller from start to end. Installs the whole build into
# a temporary DESTDIR, gives a temporary HOME the agent's login item, another
# program's login item and the settings file, starts a private system bus
# with the recording logind stand-in, and runs the installed application
# under Xvfb twice: cancelled with Escape (nothing may change), then
# confirmed with Return after a screenshot of its confirmation alert.
# Afterwards no file of the install may be left, the settings file and the
# other login item must still be there, and exactly one Reboot request must
# have reached the stand-in.
#   end_to_end_test.sh <build folder> <install prefix> <logind stand-in>
#                      <bus configuration> <screenshot.png>
set -euo pipefail
build="$1"
prefix="$2"
logind="$3"
bus_config="$4"
shot="$5"

work="$(mktemp -d)"
bus_pid=''
logind_pid=''
cleanup() {
  [ -n "$logind_pid" ] && kill "$logind_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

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

# One run of the application: waits for its alert, saves a picture of it
# when asked, answers it with the given key and waits for the program's end.
cat > "$work/run.sh" <<'RUN'
set -u
exe="$1" key="$2" picture="$3"
"$exe" > "$WORK/app-$key.log" 2>&1 &
app=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name 'LUMA-K90' | head -n 1)"
[ -n "$window" ] || { echo "no alert window"; kill $app; exit 1; }
sleep 1
if [ -n "$picture" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" \
    "$picture"
fi
xdotool windowfocus --sync "$window" key "$key"
for _ in $(seq 1 300); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
if kill -0 $app 2>/dev/null; then echo "still running after $key"; kill $app; exit 1; fi
wait $app
RUN

in_session() {
  env -u XDG_CONFIG_HOME HOME="$home" LUMA_K90_ROOT="$root" \
    DBUS_SYSTEM_BUS_ADDRESS="$bus_address" LANGUAGE=en WORK="$work" PATH="$work/bin:$PATH" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" "$exe" "$@"
}

in_session Escape "" || fail "cancelled run: $(cat "$work/app-Escape.log")"
[ "$(files_under "$destdir")" = "$installed" ] || fail "cancelling changed the install"
[ -e "$home/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop" ] ||
  fail "cancelling removed the login item"
[ ! -s "$work/reboots" ] || fail "cancelling asked for a restart"
[ ! -e "$work/pkexec-calls" ] || fail "cancelling ran the removal script"

in_session Return "$shot" || fail "confirmed run: $(cat "$work/app-Return.log")"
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
