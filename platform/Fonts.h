// Fonts as the design names them ("MS Sans Serif", "Arial", "Comic Sans MS"),
// drawn with the metric-compatible fonts installed on the system, at sizes
// given in points at 96 dots per inch whatever the screen's resolution.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace platform {

// The installed family that stands in for a design family; other names pass through.
QString InstalledFamily(std::string_view designFamily);

// Points at 96 dots per inch, rounded to whole pixels as the layout was drawn.
int PixelsForPoints(float points);

QFont DesignFont(std::string_view family, float points, bool bold = false, bool underline = false);

}  // namespace platform
