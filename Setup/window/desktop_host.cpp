/*
 * Connects the setup window to the desktop. DeviceTablePresence fronts the shared device table,
 * refilling it whenever a USB hotplug monitor's file descriptor turns readable on JUCE's Linux
 * event loop, and reads serial numbers through a string descriptor request. DesktopWindowHost
 * centres the window and places it among the displays' work areas, feeds package notifications
 * through one registered descriptor, opens the image transfer tool and quits the application.
 */
#include "Setup/window/desktop_host.h"

#include <algorithm>

#include "Setup/window/notification_channel.h"
#include "common/device_table.h"
#include "common/program_bundle.h"
#include "platform/paths.h"
#include "protocol/usb_identity.h"

namespace luma::setup {

namespace {

constexpr short kReadable = 1;  // POLLIN

// A string descriptor request: standard, device to host, US English.
constexpr uint8_t kStandardIn = 0x80;
constexpr uint8_t kGetDescriptor = 6;
constexpr uint16_t kStringDescriptor = 0x0300;
constexpr uint16_t kUsEnglish = 0x0409;
constexpr size_t kHeaderBytes = 2;

// The printable ASCII of a UTF-16LE string descriptor answer.
std::string descriptorText(const uint8_t *answer, size_t transferred) {
  // The first byte is the descriptor's own length, so the text ends at whichever of it and the
  // bytes received is smaller. Bytes 8, 3, 'A', 0, 'B', 0, 0xE9, 0 give "AB?".
  const size_t end = std::min<size_t>(transferred, answer[0]);
  std::string text;
  for (size_t i = kHeaderBytes; i + 1 < end; i += 2) {
    const bool printable = answer[i + 1] == 0 && answer[i] >= 0x20 && answer[i] < 0x7F;
    text += printable ? static_cast<char>(answer[i]) : '?';
  }
  return text;
}

}  // namespace

DeviceTablePresence::~DeviceTablePresence() {
  if (hotplug_) juce::LinuxEventLoop::unregisterFdCallback(hotplug_->fd());
}

// Every arrival or removal refills the table; the window looks at the new
// count at its next tick.
void DeviceTablePresence::startHotplug(uint16_t productId) {
  // Clears every handle slot before monitoring starts.
  for (uint32_t i = 0; i < devicetable::kTableSize; ++i) devicetable::usbDeviceRef[i] = nullptr;
  hotplug_ = platform::makeUsbHotplugMonitor(
      protocol::kVendorId, productId,
      [](platform::UsbHotplugMonitor::Event, const platform::UsbDeviceRef &) {
        // The event kind and the device are ignored, and any change rescans the whole table.
        devicetable::CheckUSBAudio();
      });
  // Without a monitor nothing is registered, and the table changes only through checkUSBAudio
  // calls.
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

std::string DeviceTablePresence::serialNumber(uint32_t index) const {
  VLTDeviceInterfaceRef device = devicetable::GetUSBHandle(index);
  if (device == nullptr) return {};
  uint8_t manufacturer = 0, product = 0, serial = 0;
  if ((*device)->GetStringIndexes(device, &manufacturer, &product, &serial) != VLT_IO_SUCCESS ||
      serial == 0)
    return {};
  uint8_t answer[255] = {};
  // length goes in as the buffer size and comes back as the bytes received. Fewer than the 2
  // header bytes give an empty result.
  uint16_t length = sizeof answer;
  // The descriptor type 3 sits in the value's high byte, and the serial's string index in the low
  // byte.
  if (devicetable::DeviceRequest(device, kStandardIn, kGetDescriptor, kStringDescriptor | serial,
                                 kUsEnglish, answer, &length) != VLT_IO_SUCCESS ||
      length < kHeaderBytes)
    return {};
  return descriptorText(answer, length);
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
  // A 1920 × 1080 work area at 0, 0 and a 600 × 400 window give 660, 340.
  return {screen.getX() + (screen.getWidth() - window_.getWidth()) / 2,
          screen.getY() + (screen.getHeight() - window_.getHeight()) / 2};
}

// The window goes inside the work area it mostly lies on; a place on no
// screen any more (a monitor unplugged since) gives the centred one.
void DesktopWindowHost::moveWindow(WindowOrigin origin) {
  std::vector<DesktopArea> areas;
  for (const juce::Displays::Display &display : juce::Desktop::getInstance().getDisplays().displays)
    areas.push_back({display.userArea.getX(), display.userArea.getY(),
                     display.userArea.getWidth(), display.userArea.getHeight()});
  // With no displays reported, the requested origin is used as it is.
  const WindowOrigin placed =
      areas.empty() ? origin
                    : placeInside(origin, window_.getWidth(), window_.getHeight(), areas,
                                  centredOrigin());
  window_.setTopLeftPosition(placed.x, placed.y);
}

WindowOrigin DesktopWindowHost::windowOrigin() const {
  return {window_.getX(), window_.getY()};
}

void DesktopWindowHost::observeNotification(const std::string &name,
                                            std::function<void()> handler) {
  // One observer serves every call, and each call adds a handler for its name.
  if (!observer_)
    observer_ = std::make_unique<platform::NotificationObserver>(kPackageNotificationChannel);
  observer_->observe(name,
                     [handler](const std::string &, const platform::UserInfo &) { handler(); });
  const int fd = observer_->fd();
  // The descriptor is registered once: later calls with the same fd add only their handler, and an
  // observer without an fd is never polled.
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
