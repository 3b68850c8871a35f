/*
 * Keeps one report in the user's settings plist and reads it back for replay. save and markSent
 * each read the whole dictionary, change the slot's keys and write everything back, so keys owned
 * by other code survive. doesSend is what separates a waiting report from a sent one.
 */
#include "agent/usage/offline_slot.h"

#include "common/program_settings.h"
#include "platform/paths.h"
#include "platform/plist.h"

namespace luma::agent::usage {

namespace {

constexpr const char *kDeviceVersion = "deviceVersion";
constexpr const char *kDeviceSerial = "deviceSerial";
constexpr const char *kAppConnected = "appConnected";
constexpr const char *kDateConnected = "dateConnected";
constexpr const char *kDoesSend = "doesSend";

}  // namespace

std::string settingsFilePath() {
  return platform::userLibraryDirectory() + "/Preferences/com.veltronic.LUMA-K90autosetup.plist";
}

OfflineSlot::OfflineSlot(std::string path) : path_(std::move(path)) {}

bool OfflineSlot::save(const SendInfo &report) {
  platform::PlistDict dict = platform::readPlistDictionary(path_);
  // appver, p01, p02 and p03 go to these four keys, the same ones waiting() reads back.
  // buildSavedReport then puts them back into a SendInfo in that order, so a replay repeats the
  // original fields.
  dict.setString(kDeviceVersion, report.appver);
  dict.setString(kDeviceSerial, report.p01);
  dict.setString(kAppConnected, report.p02);
  dict.setString(kDateConnected, report.p03);
  // 0 marks the new report as waiting, and any report that was still waiting is overwritten.
  dict.setInteger(kDoesSend, 0);
  return common::writeSettings(path_, dict);
}

std::optional<SaveInfo> OfflineSlot::waiting() const {
  const platform::PlistDict dict = platform::readPlistDictionary(path_);
  // A slot without "doesSend" counts as waiting.
  if (dict.getInteger(kDoesSend).value_or(0) != 0) return std::nullopt;
  auto version = dict.getString(kDeviceVersion);
  auto serial = dict.getString(kDeviceSerial);
  auto app = dict.getString(kAppConnected);
  auto date = dict.getString(kDateConnected);
  if (!version || !serial || !app || !date) return std::nullopt;
  return SaveInfo{std::move(*version), std::move(*serial), std::move(*app), std::move(*date)};
}

bool OfflineSlot::markSent() {
  platform::PlistDict dict = platform::readPlistDictionary(path_);
  // Only doesSend changes. A later waiting() finds the texts but nothing to send until save()
  // stores a new report.
  dict.setInteger(kDoesSend, 1);
  return common::writeSettings(path_, dict);
}

}  // namespace luma::agent::usage
