// The conversation with the controller: starting a transfer or a delete,
// reacting to its input reports, the time-out and device presence. Runs on
// the message thread; the data reports go out on a thread the host starts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "common/image_exchange/Command.h"
#include "common/image_exchange/Reports.h"

namespace luma::imagetool {

inline constexpr int kExchangeTimeoutMs = 10000;

enum class Button { Transfer, Delete, Open };

// What the exchange tells the user: its progress and its outcomes.
enum class ExchangeStatus {
  Transferring,
  TransferSucceeded,
  TransferFailed,
  Deleting,
  DeleteSucceeded,
  DeleteFailed,
};

// What the exchange needs from the logic that hosts it.
class ExchangeHost {
 public:
  virtual void sendReport(const Report &report) = 0;
  virtual void startTimeout(int milliseconds) = 0;
  virtual void stopTimeout() = 0;
  // Starts a new data-sending thread for the command (replacing the last).
  virtual void startDataSending() = 0;
  virtual void showStatus(ExchangeStatus status) = 0;
  virtual void setButtonEnabled(Button button, bool enabled) = 0;
  virtual bool pictureReady() const = 0;

 protected:
  ~ExchangeHost() = default;
};

class Exchange {
 public:
  Exchange(std::shared_ptr<Command> command, ExchangeHost &host);

  void startTransfer();
  void startDelete();
  void reportReceived(std::span<const std::uint8_t> report);
  void timeout();
  void deviceAdded();
  void deviceRemoved();

  bool connected() const { return connected_; }
  bool running() const { return command_->state() != ExchangeState::Idle; }
  const std::shared_ptr<Command> &command() const { return command_; }
  const Report &lastReply() const { return reply_; }

 private:
  enum class Kind { Transfer, Delete };
  void onAcknowledgement(ExchangeState state);
  void onTransferResult(bool positive, ExchangeState state);
  void onDeleteResult(bool positive, ExchangeState state);
  void finish(Kind kind, ExchangeStatus status);
  // Ends a running exchange with its failure status; false when idle.
  bool abandon();
  void setState(ExchangeState s) { command_->setState(s); }

  std::shared_ptr<Command> command_;
  ExchangeHost &host_;
  Report reply_{};
  bool connected_ = false;
};

}  // namespace luma::imagetool
