// The FX page's model: the live bank's filter and six effect slots, read
// at start-up and followed through the controller's effect status once a
// second; the two stored banks sent again to a newly connected controller.
// The page's sliders, switches, bank recall and save come with the page's
// views: see the named places below.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "Framework/include/LUMA-K90Setup.h"
#include "Setup/window/window_views.h"
#include "common/fx_catalogue/fx_bank_calls.h"
#include "platform/clock.h"

namespace luma::setup {

inline constexpr int kFilterChannel = 8;
inline constexpr int kFirstEffectChannel = 9;
inline constexpr int kEffectSlots = 6;
inline constexpr uint32_t kLiveBank = 2;
inline constexpr int kStatusPollEvery = 5;  // ticks
inline constexpr std::chrono::milliseconds kAfterStatusRead{10};

struct EffectBank {
  uint32_t filterType = 0;
  uint32_t filterParameter = 0;
  // items[slot]: 0 effect (menu index), 1 beat code, 2 parameter, 3 depth
  std::array<std::array<uint32_t, 4>, kEffectSlots> items{};
  std::array<uint32_t, kEffectSlots> q5Mode{};
  std::array<uint32_t, kEffectSlots> smoothing{};
};

class EffectPage {
 public:
  EffectPage(WindowViews &views, platform::Clock &clock) : views_(views), clock_(clock) {}

  // The live bank: its filter, then the controller's effect status (and a
  // short wait after it), or without a controller or on a failed read the
  // saved items, smoothing and Q5 flags.
  void readStartupValues(VLTDeviceInterfaceRef firstController, bool connected);
  // The filter and effect pop-ups get their channels and values.
  void handPopups();
  // Once every five ticks: the effect status of device slot `device`; a
  // record unlike the last one of that slot is taken over.
  void checkFxStatus(int device, uint32_t toggle, VLTDeviceInterfaceRef handle);
  // Banks A and B: filter, then per slot the effect, Q5 and smoothing.
  void sendBanksToController(VLTDeviceInterfaceRef firstController) const;

  void fxbankHide(bool hide);
  const EffectBank &live() const { return live_; }
  int popupValue(int channel) const;

  // Place of the bank buttons (recall A/B, save), the sliders and
  // switches and the hub's effect channels: they join with the page's
  // views.

 private:
  void takeStatusChange(const fx::FxBankStatus &status, VLTDeviceInterfaceRef handle);
  void readSavedSlots();

  WindowViews &views_;
  platform::Clock &clock_;
  EffectBank live_;
  std::array<std::optional<fx::FxStatusRecord>, VLT_DEVICE_TABLE_SIZE> lastRecord_{};
};

}  // namespace luma::setup
