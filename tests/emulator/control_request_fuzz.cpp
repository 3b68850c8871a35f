// Feeds arbitrary control transfers to the controller model: it must answer
// every one without crashing, never with more bytes than asked for, and
// keep answering the firmware read afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "emulator/model/controller_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  luma::emulator::ControllerModel model;
  while (size >= 8) {
    luma::emulator::SetupPacket setup{data[0], data[1],
                                      static_cast<uint16_t>(data[2] | data[3] << 8),
                                      static_cast<uint16_t>(data[4] | data[5] << 8),
                                      static_cast<uint16_t>(data[6] | data[7] << 8)};
    data += 8;
    size -= 8;
    size_t out = (setup.bmRequestType & 0x80) ? 0 : std::min<size_t>(setup.wLength, size);
    auto answer = model.handleControl(setup, std::span(data, out));
    if (answer.data.size() > setup.wLength) std::abort();
    data += out;
    size -= out;
  }
  if (!model.handleControl({0xC0, 0, 0, luma::emulator::kFirmwareStatus, 2}, {}).ok) std::abort();
  return 0;
}
