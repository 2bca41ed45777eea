/*
 * Builds the mail link by plain concatenation; version 1, 2, 3 ends it in V1.2.3.
 */
#include "Links.h"

namespace links {

std::string MailTarget(std::string_view address, int major, int minor, int revision) {
  return "mailto:" + std::string(address) + "?subject=" + "Pellimo V" + std::to_string(major) + "." +
         std::to_string(minor) + "." + std::to_string(revision);
}

}  // namespace links
