// The addresses behind the about panel's links, fixed when the program is
// built, and the mail link that carries the program's version.
#pragma once

#include <string>
#include <string_view>

namespace links {

// All four lie under the domains reserved for examples, so that no click
// reaches a real site or mailbox.
inline constexpr std::string_view kMakerHomePage = "https://www.example.org/";  // VeDeror's maker
inline constexpr std::string_view kDownloadPage = "https://www.example.org/vederor";
inline constexpr std::string_view kAuthorSite = "https://www.example.net/";
inline constexpr std::string_view kAuthorMail = "auteur@example.net";

// "mailto:" + address + "?subject=Pellimo V" + major.minor.revision, in plain
// decimal digits. Nothing is escaped: the subject's blank stays a blank.
std::string MailTarget(std::string_view address, int major, int minor, int revision);

}  // namespace links
