// The settings file's text mostly repeats from one library call to the
// next: a restore pass stores back the values it has just read, and the
// same dictionary is always written as the same text. The last text parsed
// is kept with its dictionary, so that text is not parsed again; any other
// text is parsed as usual.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/plist.h"

namespace luma::framework {

// The dictionary of a settings file's whole text, exactly as
// platform::parsePlistDictionary reads it; empty for a broken text.
platform::PlistDict dictionaryOfSettingsText(const std::string &text);

using SettingsUse = std::function<uint32_t(const platform::PlistDict &)>;
// Hands that dictionary to `use` without copying it; `use`'s result.
uint32_t useSettingsText(const std::string &text, const SettingsUse &use);

// The XML text of that dictionary when `unchanged` says a setter leaves
// it as it is (made once per text); empty when it does not, or when the
// text is too large to be kept.
using SettingsCheck = std::function<bool(const platform::PlistDict &)>;
std::optional<std::string> unchangedSettingsXml(const std::string &text,
                                                const SettingsCheck &unchanged);

}  // namespace luma::framework
