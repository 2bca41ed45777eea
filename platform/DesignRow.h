// One row of a window's design: a control's kind, container, place, size,
// texts, colours, font and flags. Each control kind applies a row to itself
// (Control::ApplyDesign).
#pragma once

#include <QString>
#include <qnamespace.h>
#include <string_view>

#include "Colour.h"
#include "Picture.h"

namespace platform {

enum class ControlKind {
  Frame,
  Label,
  Image,
  PictureBox,
  TextBox,
  HScrollBar,
  CommandButton,
  Shape,
  DriveList,
  FolderList,
  FileList
};
enum class Align { Left, Right, Centre };

struct FontDesign {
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

// Unless its row says otherwise, a control is white on dark blue.
inline constexpr Colour kDefaultBackColor = ColourFromHex(0x000088);
inline constexpr Colour kDefaultForeColor = ColourFromHex(0xFFFFFF);

// One control. Places are in the container's unit: pixels on the window,
// twips inside a frame. Rows of one container stand in stacking order, the
// top one first. A shape's outline takes its fore colour; a text box's text
// is its caption.
struct DesignRow {
  std::string_view name;  // "picTmp(0)" for an element of a control array
  ControlKind kind;
  std::string_view container = {};  // empty: the window itself
  float left, top, width, height;
  std::string_view caption = {};
  Colour backColor = kDefaultBackColor;
  Colour foreColor = kDefaultForeColor;
  bool visible = true;
  bool transparent = false;  // labels: no background drawn
  Align align = Align::Left;
  bool autoSize = false;
  bool wordWrap = false;
  FontDesign font = {};
  std::string_view picture = {};  // resource name of the design picture
  std::string_view toolTip = {};
  bool customCursor = false;  // the control shows its own cursor picture
  bool border = false;
  bool rounded = false;        // shapes: curved corners
  bool readOnly = false;       // text boxes
  bool systemColours = false;  // the system's window background and window text colours
  ScrollRange scroll = {};     // scroll bars
};

// Design texts are UTF-8.
QString DesignText(std::string_view text);
Qt::Alignment DesignAlignment(Align align);
// A picture of the program's resources by its name; the empty picture for no name.
Picture DesignPicture(std::string_view name);

}  // namespace platform
