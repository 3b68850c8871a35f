#!/usr/bin/env bash
# Shows the agent at work against an emulated controller: a controller is
# plugged in and gets the saved settings back, an effect changed on the
# controller reaches the settings file, and after an unplug the controller
# plugged in again gets the saved settings back again.
#
#   agent/demo-agent.sh <package root>
#
# Uses a temporary HOME and its own session bus; touches nothing else.
set -euo pipefail
root="$(cd "$1" && pwd)"
emulator="$root/bin/luma-k90-emulator"
agent="$root/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app/Contents/MacOS/LUMA-K90 AutoLauncher"

work="$(mktemp -d)"
bus_pid=""
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The auto-setup tool acts only for an ordinary user: as root, run the
# programs (and their session bus) as uid 1000 in a user namespace.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(unshare --user --map-user=1000 --map-group=1000)
fi

export HOME="$work/home" LUMA_K90_ROOT="$root" XDG_CONFIG_HOME="$work/home/.config"
settings="$HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist"
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>loginitem</key><integer>1</integer>
	<key>Output0</key><integer>3</integer>
	<key>MaxLevel</key><integer>1</integer>
	<key>PADMode</key><integer>1</integer>
	<key>BANKA_BFX0_SliderH</key><integer>12</integer>
</dict>
</plist>
PLIST

"${as_user[@]+"${as_user[@]}"}" dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
  --address="unix:tmpdir=$work" > "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$work/bus")"
bus_pid="$(sed -n 2p "$work/bus")"

# Runs inside the emulator's test bed.
cat > "$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -euo pipefail
ctl() { "$EMULATOR" ctl "$@"; }
writes() { ctl log | grep -c '"bRequest":3' || true; }
value_of() { grep -A1 "<key>$1</key>" "$SETTINGS" | sed -n 's/.*<integer>\([0-9]*\)<.*/\1/p' | tail -1; }

# shellcheck disable=SC2086  # AS_USER is a list of plain words
${AS_USER:-} "$AGENT" 2>/dev/null &
agent_pid=$!
trap 'kill $agent_pid 2>/dev/null || true' EXIT
sleep 1

# Waits for the restore of controller $1 (its last write has wIndex 0xC22E)
# and tells how long it took from $2 (date +%s%N).
restored() {
  for _ in $(seq 100); do
    ctl log | grep '"wIndex":49710' | grep -q "\"controller\":$1," && break
    sleep 0.1
  done
  echo "   $(ctl log | grep "\"controller\":$1," | grep -c '"bRequest":3') setting writes reached controller $1 in $(( ($(date +%s%N) - $2) / 1000000 )) ms"
}

echo "== Plugging in a controller; the agent starts the auto-setup tool"
start=$(date +%s%N)
ctl plug > /dev/null
restored 1 "$start"
ctl log | grep '"bRequest":3' | sed -n '1,4s/^/   /p'
echo "   ..."
ctl log | grep '"bRequest":3' | tail -2 | sed 's/^/   /'

echo "== Turning the beat of slot 2 of the live effect bank on the controller to 42"
sleep 6   # effect polling starts on the sixth second after the launch
ctl clear-log
ctl set-effect 1 t 1 beat 42 > /dev/null
for _ in $(seq 30); do
  [ "$(value_of TEMP_BFX1_SliderH)" = 42 ] && break
  sleep 0.1
done
echo "   settings file: TEMP_BFX1_SliderH = $(value_of TEMP_BFX1_SliderH)"
echo "   requests sent to the controller since: $(writes) writes"

echo "== Unplugging the controller and plugging it in again"
ctl unplug 1 > /dev/null
sleep 2
start=$(date +%s%N)
ctl plug > /dev/null
restored 2 "$start"
echo "   start-up reads (wIndex 0x8003) of the new connection: $(ctl log | grep -c '"wIndex":32771')"
INSIDE
chmod +x "$work/inside.sh"

EMULATOR="$emulator" AGENT="$agent" SETTINGS="$settings" AS_USER="${as_user[*]:-}" \
  "$emulator" run --controllers 0 -- "$work/inside.sh"
