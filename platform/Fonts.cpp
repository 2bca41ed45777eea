#include "Fonts.h"

#include <cmath>

namespace platform {

namespace {

struct StandIn {
  std::string_view designFamily;
  const char* installedFamily;
};

constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Comic Sans MS", "Comic Neue"},
};

}  // namespace

QString InstalledFamily(std::string_view designFamily) {
  for (const StandIn& standIn : kStandIns) {
    // The match is exact, including case: "arial" is not in the table and comes back unchanged.
    if (standIn.designFamily == designFamily) return QString::fromLatin1(standIn.installedFamily);
  }
  return QString::fromUtf8(designFamily.data(), static_cast<qsizetype>(designFamily.size()));
}

// A point is 1/72 inch, so 8.25 points give 8.25 * 96 / 72 = 11 pixels.
int PixelsForPoints(float points) { return static_cast<int>(std::lround(points * 96.0f / 72.0f)); }

QFont DesignFont(std::string_view family, float points, bool bold, bool underline) {
  QFont font(InstalledFamily(family));
  font.setPixelSize(PixelsForPoints(points));
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace platform
