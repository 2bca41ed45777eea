// Failures of the platform layer: exceptions that carry a message for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

struct PlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The text of an errno value, in the program's language.
std::string SystemErrorText(int errorNumber);

// "Impossible de <action> « <path> » : <reason>"
PlatformError FileError(const std::string& action, const std::string& path, int errorNumber);

}  // namespace platform
