// Control requests for the controllers' HID side (the picture exchange):
//
//   picture n file                     write the stored picture to `file`
//   hid n acks 0|1|2                   acknowledgements per start report
//   hid n results decide|negative-first|negative-second|none
//   hid n write-delay milliseconds     each output report is taken this late
//   hid n reply-delay milliseconds     each answer is readable this late
//   hid n unplug-at packet|off         vanish as this data report arrives
#pragma once

#include <string>
#include <vector>

#include "emulator/daemon/control_commands.h"

namespace luma::emulator {

CommandResult writeStoredPicture(TestBed &bed, const std::vector<std::string> &args);
CommandResult controlHidPeer(TestBed &bed, const std::vector<std::string> &args);

}  // namespace luma::emulator
