// image send FILE and image delete: the image tool's picture exchange over
// HID, driven from the terminal, with a progress bar while data goes out.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/image_exchange/DataSender.h"
#include "common/image_exchange/Exchange.h"
#include "common/image_hid/HidUtil.h"
#include "common/image_hid/MessageLoop.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/controller_picture.h"
#include "tools/luma-k90/output.h"

namespace luma::cli {
namespace {

using namespace std::chrono_literals;
using imagetool::ExchangeStatus;

// How long findController lets the message loop run while it waits for the exchange to report a
// connection; if that time passes first, runImage fails with "no controller is connected".
constexpr auto kFindController = 3s;
// Width of the progress bar in characters; drawBar fills sent * 30 / total of them, so 50 of 200
// packets gives 7 '#' and 23 spaces.
constexpr int kBarWidth = 30;

// The data reports go out through the HID connection, counted for the
// progress bar.
class CountingSender : public imagetool::ReportSender {
 public:
  // Keeps a reference only, so the HidUtil must outlive this sender; in TerminalExchange both are
  // members and hid_ is declared before sender_.
  explicit CountingSender(imagetool::HidUtil &hid) : hid_(hid) {}
  // Called from the sending thread that startDataSending starts; the count rises only after the
  // report has been handed to the HID connection.
  void sendReport(const imagetool::Report &report) override {
    hid_.sendReport(report);
    ++sent_;
  }
  // drawBar reads this on the main thread while the sending thread increments it, which is why the
  // counter is atomic.
  size_t sent() const { return sent_.load(); }

 private:
  imagetool::HidUtil &hid_;
  std::atomic<size_t> sent_{0};
};

// Hosts the exchange on this thread's message loop, as the image tool's
// session and controller link do on JUCE's.
class TerminalExchange : private imagetool::ExchangeHost, private imagetool::HidHandler {
 public:
  // Members are built in declaration order, not the order of this list: command_ before exchange_,
  // which is handed command_; loop_ before hid_, which is given loop_'s thread; and hid_ before
  // sender_, which refers to it.
  explicit TerminalExchange(std::shared_ptr<imagetool::Command> command)
      : command_(std::move(command)),
        exchange_(command_, *this),
        hid_(loop_.thread()),
        sender_(hid_) {}
  // The sending thread is joined before the connection closes, so no data report goes out through
  // a closed HID connection.
  ~TerminalExchange() {
    stopSending();
    hid_.close();
  }

  // Opens HID with this object as the handler, then pumps loop_ until the exchange says it is
  // connected or kFindController has passed; runUntil's answer decides success.
  bool findController() {
    hid_.open(this);
    return loop_.runUntil([&] { return exchange_.connected(); }, kFindController);
  }

  // Runs the exchange started by `start` to its end; the final status.
  ExchangeStatus run(void (imagetool::Exchange::*start)(), bool showProgress) {
    (exchange_.*start)();
    // Runs in 50 ms slices so the bar is redrawn and the deadline from startTimeout is checked
    // even when no report arrives; only showStatus with a final status sets done_.
    while (!done_) {
      loop_.runUntil([&] { return done_ || timedOut(); }, 50ms);
      // A deadline that passes before the exchange ends is handed to the exchange, which decides
      // what a timeout means.
      if (!done_ && timedOut()) exchange_.timeout();
      if (showProgress) drawBar();
    }
    // The data thread can still be running when a final status arrives; stop_ asks it to end, and
    // it is joined before the status is returned.
    stopSending();
    // Ends the line that drawBar keeps rewriting with '\r'.
    if (showProgress) std::fprintf(stderr, "\n");
    return status_;
  }

 private:
  // ExchangeHost
  void sendReport(const imagetool::Report &report) override { hid_.sendReport(report); }
  // Only records the deadline; run's loop compares it against the clock, so no timer thread is
  // needed.
  void startTimeout(int ms) override {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  }
  void stopTimeout() override { deadline_.reset(); }
  // Any earlier sending thread is stopped and joined first, because assigning to a joinable
  // std::thread terminates the program. The new thread reads command_, sends through sender_, and
  // polls stop_ so stopSending can end it early.
  void startDataSending() override {
    stopSending();
    stop_ = false;
    sending_ = std::thread(
        [this] { imagetool::sendImageData(*command_, sender_, [this] { return stop_.load(); }); });
  }
  // Transferring and Deleting are intermediate states and are ignored; any other status becomes
  // run's result and ends its loop.
  void showStatus(ExchangeStatus status) override {
    if (status == ExchangeStatus::Transferring || status == ExchangeStatus::Deleting) return;
    status_ = status;
    done_ = true;
  }
  // The terminal has no buttons, so enabling or disabling one does nothing.
  void setButtonEnabled(imagetool::Button, bool) override {}
  // For image delete, runImage never calls setImage on the command.
  bool pictureReady() const override { return command_->imageSize() > 0; }

  // HidHandler
  void deviceRemoved() override { exchange_.deviceRemoved(); }
  void deviceAdded() override { exchange_.deviceAdded(); }
  // Hands the exchange the bytes now in hid_'s input buffer, with their length.
  void inputReportReceived() override {
    exchange_.reportReceived({hid_.inputBuffer(), hid_.inputLength()});
  }

  // Also called when no thread was started: joinable() is then false and only stop_ is set.
  void stopSending() {
    stop_ = true;
    if (sending_.joinable()) sending_.join();
  }
  // With no deadline set there is no timeout.
  bool timedOut() const { return deadline_ && std::chrono::steady_clock::now() >= *deadline_; }

  // Progress counts packets, derived from the image size by packetCount; sent is clamped to total
  // so the bar never passes 100%. For 150 of 200 packets: 150 * 30 / 200 = 22 '#' and 150 * 100 /
  // 200 = 75%.
  void drawBar() const {
    const size_t total = imagetool::packetCount(command_->imageSize());
    const size_t sent = std::min(sender_.sent(), total);
    const int filled = total == 0 ? 0 : static_cast<int>(sent * kBarWidth / total);
    std::fprintf(stderr, "\r[%s%s] %3zu%%  %zu of %zu packets",
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kBarWidth - filled), ' ').c_str(),
                 total == 0 ? size_t{0} : sent * 100 / total, sent, total);
    std::fflush(stderr);
  }

  std::shared_ptr<imagetool::Command> command_;
  imagetool::Exchange exchange_;
  imagetool::MessageLoop loop_;
  imagetool::HidUtil hid_;
  // Empty while no timeout runs; startTimeout sets it and stopTimeout clears it.
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  CountingSender sender_;
  // Runs sendImageData; stopSending and the destructor join it.
  std::thread sending_;
  std::atomic<bool> stop_{false};
  bool done_ = false;
  // Stays TransferFailed unless showStatus reports a final status.
  ExchangeStatus status_ = ExchangeStatus::TransferFailed;
};

// For send, the file is converted and stored in the command before any HID work, so a bad picture
// fails with kExitUsage without looking for a controller; a missing controller or a failed
// exchange gives kExitRefused.
int runImage(Context &ctx, const std::string &file, bool send) {
  auto command = std::make_shared<imagetool::Command>();
  if (send) {
    const ControllerPicture picture = controllerPictureOf(file);
    // An empty JPEG means the conversion failed, and picture.error says why.
    if (picture.jpeg.empty()) return fail(kExitUsage, "image send: " + file + ": " + picture.error);
    // setImage refuses a picture that is too large; the message gives the converted size.
    if (!command->setImage(picture.jpeg))
      return fail(kExitUsage, "image send: " + file + ": the converted picture (" +
                                  std::to_string(picture.jpeg.size()) +
                                  " bytes) is larger than the controller holds");
  }
  // Built only after the image is set, because the exchange asks pictureReady, which reads
  // command_.
  TerminalExchange exchange(command);
  if (!exchange.findController())
    return fail(kExitRefused, std::string("image ") + (send ? "send" : "delete") +
                                  ": no controller is connected");
  // Timing starts once the controller is found, so seconds covers only the exchange.
  const auto started = std::chrono::steady_clock::now();
  const ExchangeStatus status =
      exchange.run(send ? &imagetool::Exchange::startTransfer : &imagetool::Exchange::startDelete,
                   send && !ctx.json && isatty(STDERR_FILENO));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Either success status is accepted whether the command sent or deleted.
  const bool ok =
      status == ExchangeStatus::TransferSucceeded || status == ExchangeStatus::DeleteSucceeded;
  if (!ok)
    return fail(kExitRefused, send ? "image send: the controller refused the picture"
                                   : "image delete: the controller did not delete its picture");
  if (ctx.json) {
    JsonObject o;
    o["done"] = picojson::value(send ? "sent" : "deleted");
    // Bytes are reported only for a send; delete has no picture.
    if (send) o["bytes"] = jsonNumber(command->imageSize());
    o["seconds"] = picojson::value(seconds);
    printJson(picojson::value(o));
  } else if (send) {
    std::printf("Picture sent (%llu bytes in %.2f s).\n",
                static_cast<unsigned long long>(command->imageSize()), seconds);
  } else {
    std::printf("The controller's picture is deleted.\n");
  }
  return kExitDone;
}

}  // namespace

// The FILE string lives in a shared_ptr captured by the callback, so it outlives this function;
// ctx and exitCode are captured by reference and must outlive the parsing.
void addImageCommands(CLI::App &app, Context &ctx, int &exitCode) {
  CLI::App *image = app.add_subcommand("image", "The picture on the controller's display");
  // Exactly one of send or delete must follow image.
  image->require_subcommand(1);
  auto file = std::make_shared<std::string>();
  CLI::App *send = image->add_subcommand("send", "Send a BMP, JPEG, PNG or GIF picture");
  send->add_option("FILE", *file, "The picture file")->required();
  send->footer(
      "Example:\n"
      "  luma-k90 image send photo.jpg\n"
      "The connection's trace goes to the journal; --verbose shows it here too.");
  send->callback([&, file] { exitCode = runImage(ctx, *file, true); });
  image->add_subcommand("delete", "Delete the controller's picture")->callback([&] {
    // Delete passes an empty file name, which runImage reads only when send is true.
    exitCode = runImage(ctx, {}, false);
  });
}

}  // namespace luma::cli
