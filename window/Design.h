// The window's design: every control with its place, size, texts, colours,
// fonts and visibility. The window is built from this table alone.
#pragma once

#include <string_view>
#include <vector>

#include "Colour.h"

namespace design {

using platform::Colour;
using platform::ColourFromHex;

enum class Kind { Frame, Label, Image, PictureBox, TextBox, HScrollBar, CommandButton, Shape, DriveList, FolderList, FileList };
enum class Align { Left, Right, Centre };

inline constexpr Colour kDarkBlue = ColourFromHex(0x000088);
inline constexpr Colour kVeryDarkBlue = ColourFromHex(0x000040);
inline constexpr Colour kYellow = ColourFromHex(0xFFFF00);
inline constexpr Colour kWhite = ColourFromHex(0xFFFFFF);
inline constexpr Colour kOrange = ColourFromHex(0xFF8000);
inline constexpr Colour kRed = ColourFromHex(0xFF0000);

struct Font {
  std::string_view name;  // empty: the window's default font
  float points = 0;
  bool bold = false;
  bool underline = false;
};

struct ScrollRange {
  int min = 0, max = 0;
  int smallChange = 1, largeChange = 1;
  int value = 0;
};

// One control. Places are in the container's unit: pixels on the window,
// twips inside a frame. Rows of one container stand in stacking order, the
// top one first. A shape's outline takes its fore colour; a text box's text
// is its caption.
struct Control {
  std::string_view name;       // "picTmp(0)" for an element of a control array
  Kind kind;
  std::string_view container = {};  // empty: the window itself
  float left, top, width, height;
  std::string_view caption = {};
  Colour backColor = kDarkBlue;
  Colour foreColor = kWhite;
  bool visible = true;
  bool transparent = false;     // labels: no background drawn
  Align align = Align::Left;
  bool autoSize = false;
  bool wordWrap = false;
  Font font = {};
  std::string_view picture = {};  // resource name of the design picture
  std::string_view toolTip = {};
  bool customCursor = false;    // the control shows its own cursor picture
  bool border = false;
  bool rounded = false;         // shapes: curved corners
  bool readOnly = false;        // text boxes
  bool systemColours = false;   // the system's window background and window text colours
  ScrollRange scroll = {};      // scroll bars
};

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
