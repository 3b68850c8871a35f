// The settings document of export, import and the profiles: the user's
// settings as versioned JSON that can be kept or moved to another machine.
//
//   {"format": "luma-k90-settings", "version": 2,
//    "settings": {"level": "-10 dB", "fx.live.slot3.type": "ECHO", ...,
//                 "reports": "on"}}
//
// Version 2 holds the command line's names and value texts; version 1 held
// the settings file's own keys and numbers and is still read. Reading checks
// every name and value before anything is written: a document is taken
// whole or refused with one line that names the first fault.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <picojson.h>

#include "tools/luma-k90/library.h"

namespace luma::cli {

inline constexpr const char *kDocumentFormat = "luma-k90-settings";
inline constexpr int kDocumentVersion = 2;
// The usage-report switch's name in a document: "on" or "off".
inline constexpr const char *kReportsName = "reports";

// A JSON text read without exceptions: numbers beyond a double are a
// syntax error like any other. `error` is one line, empty when read.
struct JsonText {
  picojson::value value;
  std::string error;
};
JsonText parseJsonText(const std::string &text);

// One settings-file key and the value to store there.
struct StoredValue {
  std::string key;
  bool boolean = false;
  int64_t value = 0;
};

struct ReadDocument {
  std::vector<StoredValue> values;
  size_t settings = 0;  // the names or keys the document held
  std::string error;    // the first fault; empty when the document was taken
};

// Reads a document of either version into settings-file values. Version 2
// needs the library for the value texts (`library` binds it, null when it
// cannot be used); version 1 does without.
using LibraryGetter = std::function<const Library *()>;
ReadDocument readDocument(const LibraryGetter &library, const std::string &text);

// The stored settings as a version 2 document; with `withReports`, the
// usage-report switch (read from `reportsOff`) too.
picojson::value writeDocument(const Library &lib, bool withReports, bool reportsOff);

// Stores the values into the settings file at once; false when it could
// not be written (nothing is then changed).
bool storeValues(const std::string &settingsFile, const std::vector<StoredValue> &values);

}  // namespace luma::cli
