// The requests that `luma-k90-emulator ctl` sends to a running emulator,
// carried out on its test bed. One request is one line of words:
//
//   plug [count]                       plug controllers; prints their numbers
//   plug-foreign vendorId productId    plug a device that is not the controller
//   unplug n
//   set-selector n channel position    channel 1 or 2
//   set-port n value
//   set-serato n 0|1
//   set-firmware n version
//   set-startup n value                byte 0 of the start-up-tool read
//   set-effect n bank slot item value  as if changed on the controller;
//                                      bank a|b|t (or code 0|1|4), item
//                                      type|beat|parameter|depth|tail|q5
//   set-filter n bank type depth
//   hold n on|off                      another program holds the controller
//   fail n wIndex|all|off              stall requests
//   short n bytes|off                  answer at most this many bytes
//   unresponsive n on|off              leave requests unanswered (time-out)
//   delay n milliseconds [wIndex]      answer each request (or those with
//                                      the given wIndex) this much later
//                                      (the host times out after its own
//                                      time-out; an unplug ends the wait)
//   set-strings n manufacturer product serial   (words without blanks)
//   set-release n bcdDevice            seen by programs that look afresh
//   picture n file, hid n setting value   the HID side, see hid_commands.h
//   log                                one JSON object per request and line
//   clear-log
//   state                              the controllers' state as JSON
//                                      ("waiting": wIndex of each request
//                                      not answered yet)
//
// Numbers may be decimal or 0x-prefixed hexadecimal.
#pragma once

#include <string>
#include <vector>

#include "emulator/testbed/test_bed.h"

namespace luma::emulator {

struct CommandResult {
  bool ok = false;
  std::string output;  // lines to print (each ends in '\n'), or the error
};

CommandResult runControlCommand(TestBed &bed, const std::vector<std::string> &words);

// Splits a request line at blanks.
std::vector<std::string> splitWords(const std::string &line);

std::string stateJson(TestBed &bed);

}  // namespace luma::emulator
