// Any sequence of input reports, time-outs, removals and starts against the
// exchange: it never leaves its ten states and only ever sends the reports
// of the protocol.
#include <cstddef>
#include <cstdint>

#include "common/image_exchange/DataSender.h"
#include "common/image_exchange/Exchange.h"

namespace {

using namespace luma::imagetool;

class Host : public ExchangeHost, public ReportSender {
 public:
  explicit Host(std::shared_ptr<Command> command) : command_(std::move(command)) {}
  void sendReport(const Report &r) override {
    if (r[0] != 0 || (r[1] != code::kStart && r[1] != code::kDeleteCommit && r[1] != code::kData))
      __builtin_trap();
  }
  void startTimeout(int) override {}
  void stopTimeout() override {}
  void startDataSending() override {
    sendImageData(*command_, *this, [] { return false; });
  }
  void showStatus(ExchangeStatus) override {}
  void setButtonEnabled(Button, bool) override {}
  bool pictureReady() const override { return true; }

 private:
  std::shared_ptr<Command> command_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  auto command = std::make_shared<Command>();
  const std::uint8_t picture[100] = {1, 2, 3};
  command->setImage(picture);
  Host host(command);
  Exchange exchange(command, host);
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t op = data[at++];
    switch (op % 8) {
      case 0:
        exchange.timeout();
        break;
      case 1:
        exchange.deviceRemoved();
        break;
      case 2:
        exchange.deviceAdded();
        break;
      case 3:
        if (!exchange.running()) exchange.startTransfer();
        break;
      case 4:
        if (!exchange.running()) exchange.startDelete();
        break;
      default: {
        // A report of up to 80 bytes taken from the input; the next byte
        // gives its length.
        if (at >= size) break;
        const std::size_t length = std::min<std::size_t>(data[at++] % 81, size - at);
        exchange.reportReceived(std::span<const std::uint8_t>(data + at, length));
        at += length;
      }
    }
    const auto state = static_cast<int>(command->state());
    if (state < 0 || state > 9) __builtin_trap();
  }
  return 0;
}
