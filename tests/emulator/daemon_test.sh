#!/bin/sh
# The emulator daemon: a command run inside it sees the controllers, changes
# them through `ctl` and reads the request log; run passes the exit status on.
# Usage: daemon_test.sh <luma-k90-emulator> <usb_probe>
set -eu
emulator=$1
probe=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# Exit status of the command, and the command's environment.
set +e
"$emulator" run --controllers 0 -- sh -c 'exit 7'
[ $? -eq 7 ] || fail "run does not pass the exit status on"
# A signal to the emulator goes on to the command, whose end ends the run.
"$emulator" run --controllers 0 -- sh -c 'kill -TERM $PPID; exec sleep 5'
[ $? -eq 143 ] || fail "SIGTERM not passed on to the command"
"$emulator" run --controllers two -- true 2>/dev/null
[ $? -eq 2 ] || fail "a count that is not a number is taken"
set -e
"$emulator" ctl state >/dev/null 2>&1 && fail "ctl answers outside run"

export emulator probe
"$emulator" run --controllers 1 -- sh -eu -c '
  fail() { echo "FAIL: $*" >&2; exit 1; }
  ctl() { "$emulator" ctl "$@"; }
  [ -n "$LUMA_K90_EMULATOR_SOCKET" ] || fail "no socket in the environment"

  [ "$("$probe")" = "01100000 0123" ] || fail "first controller: $("$probe")"
  ctl set-firmware 1 0x0210
  [ "$(ctl plug)" = 2 ] || fail "plug did not answer 2"
  out=$("$probe" | sort)
  [ "$out" = "$(printf "01100000 0210\n01200000 0123")" ] || fail "two controllers: $out"

  ctl fail 2 0xC001
  "$probe" | grep -q "^01200000 error e000404f$" || fail "failing request"
  ctl fail 2 off

  # A program that ends without closing gives the controller back.
  "$probe" crash | grep -q "^01100000 open 00000000$" || fail "first open"
  "$probe" exclusive | grep -q "^01100000 open 00000000$" || fail "claim outlived its program"

  ctl hold 1 on
  "$probe" exclusive | grep -q "^01100000 open e00002c5$" || fail "held controller opened"

  ctl log | grep -c "\"wIndex\":49153" | grep -qx 5 || fail "log: $(ctl log)"
  ctl log | grep "\"controller\":2" | grep -q "\"result\":\"failed\"" || fail "failed request not logged"
  ctl clear-log
  [ -z "$(ctl log)" ] || fail "log not cleared"

  ctl set-effect 1 t 2 depth 5
  ctl set-serato 1 1
  state=$(ctl state)
  echo "$state" | grep -q "\"serato\":true" || fail "state: $state"
  echo "$state" | grep -q "\"held\":true" || fail "state: $state"

  ctl unplug 1
  [ "$("$probe")" = "01200000 0123" ] || fail "after unplug: $("$probe")"

  # A program that stays running sees controllers come and go.
  events=$("$probe" watch 2 "\"$emulator\" ctl plug >/dev/null && \"$emulator\" ctl unplug 3")
  [ "$events" = "$(printf "arrived 01100000\nleft")" ] || fail "hot-plug: $events"
  ctl unplug 1 2>/dev/null && fail "unplugged twice"
  ctl frobnicate 2>/dev/null && fail "unknown request accepted"
  exit 0
'
echo "daemon test passed"
