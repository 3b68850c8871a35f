#include "Setup/window/desktop_host.h"

#include "Setup/window/notification_channel.h"
#include "common/device_table.h"
#include "common/program_bundle.h"
#include "platform/paths.h"
#include "protocol/usb_identity.h"

namespace luma::setup {

namespace {

constexpr short kReadable = 1;  // POLLIN

}  // namespace

DeviceTablePresence::~DeviceTablePresence() {
  if (hotplug_) juce::LinuxEventLoop::unregisterFdCallback(hotplug_->fd());
}

// Every arrival or removal refills the table; the window looks at the new
// count at its next tick.
void DeviceTablePresence::startHotplug(uint16_t productId) {
  for (uint32_t i = 0; i < devicetable::kTableSize; ++i) devicetable::usbDeviceRef[i] = nullptr;
  hotplug_ = platform::makeUsbHotplugMonitor(
      protocol::kVendorId, productId,
      [](platform::UsbHotplugMonitor::Event, const platform::UsbDeviceRef &) {
        devicetable::CheckUSBAudio();
      });
  if (!hotplug_) return;
  juce::LinuxEventLoop::registerFdCallback(
      hotplug_->fd(), [this](int) { hotplug_->dispatch(); }, kReadable);
}

int32_t DeviceTablePresence::checkUSBAudio() {
  return static_cast<int32_t>(devicetable::CheckUSBAudio());
}

int32_t DeviceTablePresence::latestCount() const {
  return devicetable::newNumOfDevices;
}

VLTDeviceInterfaceRef DeviceTablePresence::handle(uint32_t index) const {
  return devicetable::GetUSBHandle(index);
}

void DeviceTablePresence::releaseUSBAudio() {
  devicetable::ReleaseUSBAudio();
}

DesktopWindowHost::DesktopWindowHost(juce::Component &window, std::string deviceName)
    : window_(window), deviceName_(std::move(deviceName)) {}

DesktopWindowHost::~DesktopWindowHost() {
  if (observedFd_ >= 0) juce::LinuxEventLoop::unregisterFdCallback(observedFd_);
}

WindowOrigin DesktopWindowHost::centredOrigin() const {
  const juce::Displays::Display *display =
      juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
  if (display == nullptr) return {};
  const juce::Rectangle<int> screen = display->userArea;
  return {screen.getX() + (screen.getWidth() - window_.getWidth()) / 2,
          screen.getY() + (screen.getHeight() - window_.getHeight()) / 2};
}

void DesktopWindowHost::moveWindow(WindowOrigin origin) {
  window_.setTopLeftPosition(origin.x, origin.y);
}

WindowOrigin DesktopWindowHost::windowOrigin() const {
  return {window_.getX(), window_.getY()};
}

void DesktopWindowHost::observeNotification(const std::string &name,
                                            std::function<void()> handler) {
  if (!observer_)
    observer_ = std::make_unique<platform::NotificationObserver>(kPackageNotificationChannel);
  observer_->observe(name,
                     [handler](const std::string &, const platform::UserInfo &) { handler(); });
  const int fd = observer_->fd();
  if (fd < 0 || fd == observedFd_) return;
  observedFd_ = fd;
  juce::LinuxEventLoop::registerFdCallback(
      fd, [this](int) { observer_->dispatch(); }, kReadable);
}

void DesktopWindowHost::openImageTool() {
  const std::string bundle =
      "/Applications/Veltran/" + deviceName_ + "/" + deviceName_ + "_ImageTransferTool.app";
  common::openApplicationBundle(platform::underPackageRoot(bundle), nullptr);
}

void DesktopWindowHost::terminate() {
  juce::JUCEApplication::quit();
}

}  // namespace luma::setup
