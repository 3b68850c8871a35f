#include "common/image_exchange/DataSender.h"

namespace luma::imagetool {

std::size_t sendImageData(Command &command, ReportSender &sender,
                          const std::function<bool()> &shouldStop) {
  const std::uint64_t size = command.imageSize();
  if (command.state() != ExchangeState::SendingData || size > kMaxImageBytes) return 0;
  const std::size_t count = packetCount(size);
  std::size_t sent = 0;
  for (std::size_t packet = 1; packet <= count; ++packet) {
    const bool last = packet == count;
    // The state moves on before the last report goes out: a controller that
    // answers at once must never find the exchange still sending.
    if (last && !command.finishSending()) return sent;
    sender.sendReport(dataReport(command.imageData(), size, packet));
    ++sent;
    if (!last && (command.state() != ExchangeState::SendingData || shouldStop())) return sent;
  }
  return sent;
}

}  // namespace luma::imagetool
