// The per-user settings store: string values by application name, section
// and key.
//
// Each application name keeps its values in a file of its own, "<name>.ini"
// in the folder "Pellimo" of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), one INI section per section. The folder
// is looked up at every call. A save reaches the disk before it returns; the
// file is locked while it is written and replaced whole, so two programs
// saving at once lose neither's values and never leave half a file.
#pragma once

#include <string>

namespace platform {

// The file that holds the values of `appName`.
std::string SettingsFile(const std::string& appName);

// A file that reads as damaged is set aside as "<file>.damaged", kept but
// never read again, and the store begins anew.

// The stored value, or `defaultValue` when there is none: no such key, an
// empty value, or a file that cannot be read or is damaged.
std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue);

// Stores `value`, on disk at once. Throws PlatformError when the store cannot
// be written; the file then stays as it was. This program still reads a
// refused value back, and writes it with its next save that succeeds.
void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value);

}  // namespace platform
