// The window's design: every control with its place, size, texts, colours,
// fonts and visibility. The window is built from this table alone.
#pragma once

#include <string_view>
#include <vector>

#include "Colour.h"
#include "DesignRow.h"

namespace design {

using platform::Colour;
using platform::ColourFromHex;

// The row of one control, its kind and parts, as the toolkit takes them.
using Control = platform::DesignRow;
using Kind = platform::ControlKind;
using platform::Align;
using Font = platform::FontDesign;
using platform::ScrollRange;

inline constexpr Colour kDarkBlue = platform::kDefaultBackColor;
inline constexpr Colour kVeryDarkBlue = ColourFromHex(0x000040);
inline constexpr Colour kYellow = ColourFromHex(0xFFFF00);
inline constexpr Colour kWhite = platform::kDefaultForeColor;
inline constexpr Colour kOrange = ColourFromHex(0xFF8000);
inline constexpr Colour kRed = ColourFromHex(0xFF0000);

struct Window {
  std::string_view title;
  int clientWidth, clientHeight;  // pixels
  Colour backColor;
  std::string_view icon;
  Font font;  // the default font of every control
};

const Window& WindowDesign();
const std::vector<Control>& Controls();
const Control& Find(std::string_view name);

}  // namespace design
