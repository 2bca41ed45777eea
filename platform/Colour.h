// Colours as the program stores them: red + 256 × green + 65536 × blue.
#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

namespace platform {

using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>(red) + 256u * static_cast<Colour>(green) + 65536u * static_cast<Colour>(blue);
}
// The red, green and blue parts of a colour, taken back out of it.
struct ColourParts {
  int red, green, blue;
};
constexpr ColourParts PartsOf(Colour colour) {
  return {static_cast<int>(colour % 256u), static_cast<int>(colour / 256u % 256u), static_cast<int>(colour / 65536u)};
}
// Design tables write colours as #RRGGBB.
constexpr Colour ColourFromHex(std::uint32_t rrggbb) {
  return MakeColour((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}
constexpr QRgb ToQRgb(Colour colour) {
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr Colour FromQRgb(QRgb rgb) { return MakeColour(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
inline QColor ToQColor(Colour colour) { return QColor::fromRgb(ToQRgb(colour)); }

}  // namespace platform
