/*
 * Keeps umockdev records for emulated USB devices on bus 1. plug() picks the lowest free root-hub
 * port and the next device number, then addDevice() attaches the usbdevfs ioctl handler to the
 * node, adds the sysfs record and lets each registered factory attach add-ons below controllers.
 * unplug() detaches the add-ons, sends "remove", removes the record and marks the model
 * disconnected. It parks the handler in retired_ so that files still open on the node keep being
 * answered; the destructor finally detaches those handlers. mutex_ guards slots_, the factory list
 * and retired_, but unplug() makes its umockdev calls outside the lock.
 */
#include "emulator/testbed/test_bed.h"

#include <umockdev.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/testbed/usbdevfs_handler.h"

namespace luma::emulator {
namespace {

constexpr const char *kRootHubPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1";
constexpr uint8_t kPortCount = 15;  // one nibble of the location ID

// Attribute values in umockdev's record format: C escapes, ending in \n.
std::string attr(const std::string &name, const std::string &value) {
  // Only backslash and newline are escaped: "a\b" becomes "a\\b".
  std::string escaped;
  for (char c : value) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else
      escaped += c;
  }
  // The literal \n escape ends the attribute value with a newline, as sysfs files have; the real
  // newline ends the record line. For example, attr("speed", "480") gives `A: speed=480\n` and a
  // line break.
  return "A: " + name + "=" + escaped + "\\n\n";
}

// Sixteen bytes hold any unsigned in the formats used here; for example, format("%03u", 2) gives
// "002".
std::string format(const char *fmt, unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// The umockdev record of a USB device; umockdev writes all of it before it
// sends the "add" event, so hot-plug listeners see a complete device.
std::string usbDeviceRecord(const PluggedDevice &d, const UsbIdentity &id) {
  const std::string bus = format("%03u", d.busNumber);
  const std::string dev = format("%03u", d.deviceNumber);
  const std::string descriptors = recordHex(sysfsDescriptors(id));
  // substr(4) drops the leading "/sys", since the P: line takes the path below it.
  std::string r = "P: " + d.sysfsPath.substr(4) + "\n";
  // The N: line gives the node's contents: the descriptors, the same bytes as the "descriptors"
  // attribute.
  r += "N: bus/usb/" + bus + "/" + dev + "=" + descriptors + "\n";
  r += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n";
  r += "E: DEVNAME=" + d.devNode + "\n";
  r += "E: BUSNUM=" + bus + "\nE: DEVNUM=" + dev + "\n";
  // PRODUCT takes unpadded hex, so release 0x0123 appears as "123".
  r += "E: PRODUCT=" + format("%x", id.vendorId) + "/" + format("%x", id.productId) + "/" +
       format("%x", id.release) + "\n";
  r += attr("busnum", std::to_string(d.busNumber));
  r += attr("devnum", std::to_string(d.deviceNumber));
  r += attr("speed", "480");
  r += attr("bConfigurationValue", "1");
  r += attr("bNumConfigurations", "1");
  r += attr("bDeviceClass", format("%02x", id.deviceClass));
  r += attr("bDeviceSubClass", format("%02x", id.deviceSubClass));
  r += attr("bDeviceProtocol", format("%02x", id.deviceProtocol));
  r += attr("idVendor", format("%04x", id.vendorId));
  r += attr("idProduct", format("%04x", id.productId));
  r += attr("bcdDevice", format("%04x", id.release));
  r += attr("manufacturer", id.manufacturer);
  r += attr("product", id.product);
  r += attr("serial", id.serial);
  r += "H: descriptors=" + descriptors + "\n";
  return r;
}

}  // namespace

std::string recordHex(const std::vector<uint8_t> &bytes) {
  std::string out;
  char buf[3];
  for (uint8_t b : bytes) {
    // Two digits and the terminator fill buf exactly; {0x0a, 0xff} gives "0AFF".
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out;
}

struct TestBed::Slot {
  PluggedDevice device;
  // Owned reference, released at once on a failed add, otherwise kept in retired_ after unplug.
  UMockdevIoctlBase *handler = nullptr;
  std::vector<std::pair<std::string, std::unique_ptr<ControllerAddOn>>> addOns;
};

TestBed::TestBed() {
  // Without the preload the process would see the computer's real devices.
  const char *preload = std::getenv("LD_PRELOAD");
  // On failure bed_ stays null, so valid() is false and plug() returns -1.
  if (!preload || !std::strstr(preload, "libumockdev-preload")) {
    error_ = "the test bed needs LD_PRELOAD=libumockdev-preload.so.0";
    return;
  }
  bed_ = umockdev_testbed_new();
  if (!bed_) error_ = "umockdev could not create a test bed";
}

TestBed::~TestBed() {
  unplugAll();
  // Retired handlers are detached only here, so nodes opened before an unplug keep failing with
  // ENODEV rather than hitting no handler.
  for (auto &[devNode, handler] : retired_) {
    umockdev_testbed_detach_ioctl(bed_, devNode.c_str(), nullptr);
    g_object_unref(handler);
  }
  if (bed_) g_object_unref(bed_);
}

std::string TestBed::rootDir() const {
  if (!bed_) return {};
  gchar *dir = umockdev_testbed_get_root_dir(bed_);
  std::string out = dir ? dir : "";
  g_free(dir);
  return out;
}

uint8_t TestBed::freePort() const {
  // Ports of unplugged devices become free again: after unplugging port 1 of ports 1 and 2, the
  // next plug gets port 1.
  for (uint8_t port = 1; port <= kPortCount; ++port) {
    bool used = false;
    for (const auto &[n, slot] : slots_) used = used || slot->device.port == port;
    if (!used) return port;
  }
  return 0;
}

int TestBed::plug(const PlugConfig &config) {
  std::lock_guard lock(mutex_);
  if (!bed_) return -1;
  const uint8_t port = freePort();
  // nextDeviceNumber_ starts at 2 and never goes back, so one TestBed allows at most 126 plugs in
  // all, even with unplugs between them.
  if (port == 0 || nextDeviceNumber_ > 127) return -1;
  auto slot = std::make_unique<Slot>();
  PluggedDevice &d = slot->device;
  d.number = nextNumber_;
  d.deviceNumber = static_cast<uint8_t>(nextDeviceNumber_);
  d.port = port;
  // The first plug gets port 1, giving ".../usb1/1-1" and node "/dev/bus/usb/001/002".
  d.sysfsPath = std::string(kRootHubPath) + "/1-" + std::to_string(port);
  d.devNode = "/dev/bus/usb/" + format("%03u", d.busNumber) + "/" + format("%03u", d.deviceNumber);
  d.model = std::make_shared<ControllerModel>(config.usb);
  d.model->setFirmware(config.firmware);
  // On failure the counters stay as they are and the slot is dropped; error_ holds the reason.
  if (!addDevice(*slot, config)) return -1;
  ++nextNumber_;
  ++nextDeviceNumber_;
  slots_[d.number] = std::move(slot);
  return d.number;
}

bool TestBed::addDevice(Slot &slot, const PlugConfig &config) {
  PluggedDevice &d = slot.device;
  // The handler goes first so that a listener reacting to "add" can open
  // the device at once.
  slot.handler = makeUsbdevfsHandler(d.number, d.model, log_);
  GError *err = nullptr;
  if (!umockdev_testbed_attach_ioctl(bed_, d.devNode.c_str(), slot.handler, &err) ||
      !umockdev_testbed_add_from_string(bed_, usbDeviceRecord(d, config.usb).c_str(), &err)) {
    error_ = err ? err->message : "umockdev refused the device";
    if (err) g_error_free(err);
    // Detaching covers both failures, including a record refused after the handler was attached.
    umockdev_testbed_detach_ioctl(bed_, d.devNode.c_str(), nullptr);
    g_object_unref(slot.handler);
    slot.handler = nullptr;
    return false;
  }
  // Devices without controller interfaces get no add-ons.
  if (!config.usb.controllerInterfaces) return true;
  for (const auto &[name, factory] : addOnFactories_) {
    auto addOn = factory(d);
    // An add-on whose attach() fails is dropped, so addOn() returns null for it.
    if (addOn && addOn->attach(bed_, d)) slot.addOns.emplace_back(name, std::move(addOn));
  }
  return true;
}

int TestBed::plugForeign(uint16_t vendorId, uint16_t productId) {
  PlugConfig config;
  config.usb.vendorId = vendorId;
  config.usb.productId = productId;
  config.usb.deviceClass = 0;
  config.usb.deviceSubClass = 0;
  config.usb.deviceProtocol = 0;
  config.usb.manufacturer = "Other maker";
  config.usb.product = "Other device";
  config.usb.serial = "0001";
  config.usb.controllerInterfaces = false;
  return plug(config);
}

bool TestBed::unplug(int number) {
  std::unique_ptr<Slot> slot;
  {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(number);
    if (it == slots_.end()) return false;
    slot = std::move(it->second);
    slots_.erase(it);
  }
  // Add-ons are detached in the reverse of their attach order.
  for (auto it = slot->addOns.rbegin(); it != slot->addOns.rend(); ++it) it->second->detach(bed_);
  slot->addOns.clear();
  const char *path = slot->device.sysfsPath.c_str();
  // The event goes out while the entry still exists, so listeners can still look it up.
  umockdev_testbed_uevent(bed_, path, "remove");
  umockdev_testbed_remove_device(bed_, path);
  // Files still open on the node keep their handler and now get ENODEV,
  // as from a real device that went away.
  slot->device.model->setConnected(false);
  // The handler moves to retired_ only after the model reports disconnected, and the lock is taken
  // again for it.
  std::lock_guard lock(mutex_);
  retired_.emplace_back(slot->device.devNode, slot->handler);
  return true;
}

bool TestBed::refreshIdentity(int number) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(number);
  if (it == slots_.end()) return false;
  const PluggedDevice &d = it->second->device;
  const UsbIdentity id = d.model->identity();
  const char *path = d.sysfsPath.c_str();
  auto descriptors = sysfsDescriptors(id);
  umockdev_testbed_set_attribute_binary(bed_, path, "descriptors", descriptors.data(),
                                        static_cast<gint>(descriptors.size()));
  // These calls write values as given, so the trailing newline that attr() escapes is added here
  // by hand.
  umockdev_testbed_set_attribute(bed_, path, "bcdDevice", format("%04x\n", id.release).c_str());
  umockdev_testbed_set_attribute(bed_, path, "manufacturer", (id.manufacturer + "\n").c_str());
  umockdev_testbed_set_attribute(bed_, path, "product", (id.product + "\n").c_str());
  umockdev_testbed_set_attribute(bed_, path, "serial", (id.serial + "\n").c_str());
  return true;
}

void TestBed::unplugAll() {
  // plugged() returns a copy, because unplug() erases entries from slots_.
  for (int n : plugged()) unplug(n);
}

std::vector<int> TestBed::plugged() const {
  std::lock_guard lock(mutex_);
  std::vector<int> out;
  for (const auto &[n, slot] : slots_) out.push_back(n);
  return out;
}

std::shared_ptr<ControllerModel> TestBed::model(int number) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(number);
  return it == slots_.end() ? nullptr : it->second->device.model;
}

const PluggedDevice *TestBed::device(int number) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(number);
  // The Slot lives behind a unique_ptr, so this address holds while other devices come and go,
  // until this one is unplugged.
  return it == slots_.end() ? nullptr : &it->second->device;
}

void TestBed::addControllerAddOn(const std::string &name, AddOnFactory factory) {
  std::lock_guard lock(mutex_);
  addOnFactories_.emplace_back(name, std::move(factory));
}

ControllerAddOn *TestBed::addOn(int number, const std::string &name) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(number);
  if (it == slots_.end()) return nullptr;
  for (const auto &[n, addOn] : it->second->addOns)
    if (n == name) return addOn.get();
  return nullptr;
}

}  // namespace luma::emulator
