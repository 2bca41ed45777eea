// Failures of the platform layer: exceptions that carry a message for the user.
//
// Every message is a French sentence of one of a few shapes, built here once.
// An action is written with its preposition, as the sentence shows it
// ("de lire le fichier", "d'enregistrer").
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
 public:
  // "Impossible <action> « <path> » : <the system's text for errorNumber>."
  static PlatformError File(const std::string& action, const std::string& path, int errorNumber);
  // "Impossible <action> « <path> » : <cause>."
  static PlatformError File(const std::string& action, const std::string& path, const std::string& cause);
  // "Impossible <action> <what> : <cause>."
  static PlatformError Cannot(const std::string& action, const std::string& what, const std::string& cause);
  // "Impossible <action> <what>."
  static PlatformError Cannot(const std::string& action, const std::string& what);
  // "<what> « <value> » <fault>."
  static PlatformError Invalid(const std::string& what, const std::string& value, const std::string& fault);
  // "Mémoire insuffisante pour <what>."
  static PlatformError OutOfMemory(const std::string& what);

 private:
  explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

// « text », as names of files and things stand in messages.
std::string Quoted(const std::string& text);

// "<width> × <height> pixels"
std::string SizeInPixels(std::int64_t width, std::int64_t height);

// The text of an errno value, in the program's language.
std::string SystemErrorText(int errorNumber);

}  // namespace platform
