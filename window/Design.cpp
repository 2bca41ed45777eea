#include "Design.h"

#include <stdexcept>
#include <string>

namespace design {

const Window& WindowDesign() {
  static const Window window{"Pellimo", 490, 374, kDarkBlue, "pellimo.ico"};
  return window;
}

const std::vector<Control>& Controls() {
  // clang-format off
  static const std::vector<Control> controls = {
    // On the window, in pixels, top of the stack first.
    {.name = "Frame3", .kind = Kind::Frame, .left = 18, .top = 278, .width = 446, .height = 80, .caption = "Frame3"},
    {.name = "picTmp(0)", .kind = Kind::PictureBox, .left = 208, .top = 448, .width = 32, .height = 32,
     .backColor = kWhite, .visible = false, .autoSize = true},
    {.name = "Frame2", .kind = Kind::Frame, .left = 675, .top = 10, .width = 257, .height = 373, .caption = "Destination",
     .backColor = kVeryDarkBlue, .visible = false, .border = true},
    {.name = "Frame1", .kind = Kind::Frame, .left = 19, .top = 15, .width = 239, .height = 256},
    {.name = "picGif(0)", .kind = Kind::PictureBox, .left = 168, .top = 448, .width = 32, .height = 32,
     .backColor = kWhite, .visible = false},
    {.name = "Image4", .kind = Kind::Image, .left = 417, .top = 155, .width = 32, .height = 32, .picture = "export.bmp"},
    {.name = "picCouleur", .kind = Kind::Label, .left = 308, .top = 77, .width = 57, .height = 39, .backColor = kWhite},
    {.name = "imgTmp", .kind = Kind::Image, .left = 309, .top = 145, .width = 103, .height = 57,
     .toolTip = "Vitesse d'animation farfelue"},

    // The source panel, in twips.
    {.name = "filSource", .kind = Kind::FileList, .container = "Frame1", .left = 105, .top = 2505, .width = 3315, .height = 1005,
     .caption = "*.gif", .foreColor = kYellow},
    {.name = "dirSource", .kind = Kind::FolderList, .container = "Frame1", .left = 105, .top = 735, .width = 3315, .height = 1665,
     .foreColor = kYellow},

    // The bottom strip, in twips.
    {.name = "LabTTT", .kind = Kind::Label, .container = "Frame3", .left = 60, .top = 225, .width = 6555, .height = 900,
     .foreColor = kYellow, .visible = false, .align = Align::Centre, .wordWrap = true, .font = {"MS Sans Serif", 18}},
    {.name = "Label6", .kind = Kind::Label, .container = "Frame3", .left = 1530, .top = 0, .width = 765, .height = 195,
     .caption = "(Extrait)", .visible = false, .align = Align::Centre},
    {.name = "Image1", .kind = Kind::Image, .container = "Frame3", .left = 60, .top = 255, .width = 6540, .height = 855},

    // The hidden destination panel, in twips.
    {.name = "btnSuiv", .kind = Kind::CommandButton, .container = "Frame2", .left = 600, .top = 5100, .width = 435, .height = 375,
     .caption = ">", .visible = false},
    {.name = "dirDest", .kind = Kind::FolderList, .container = "Frame2", .left = 120, .top = 660, .width = 3615, .height = 1440,
     .visible = false, .systemColours = true},
  };
  // clang-format on
  return controls;
}

const Control& Find(std::string_view name) {
  for (const Control& control : Controls()) {
    if (control.name == name) return control;
  }
  throw std::out_of_range("no control named " + std::string(name) + " in the window's design");
}

}  // namespace design
