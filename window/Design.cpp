/*
 * Describes the window and its controls as constant data and finds a control by its name. The
 * controls form one flat list instead of a tree: a control inside a panel gives the panel's name
 * as its container, and one placed straight on the window gives none. Both the window record and
 * the list are built the first time they are asked for and do not change afterwards, so references
 * to them can be kept. Find goes through that same list, so the entry it returns belongs to the
 * list and is not a copy.
 */
#include "Design.h"

#include <string>

#include "Errors.h"

namespace design {

// Returns the same record on each call. The caller gets a reference to a constant and has nothing
// to free.
const Window& WindowDesign() {
  // The static is initialised once, on the first call, even if several threads arrive together.
  // The values are given by position, so they must stay in the order in which Window declares its
  // fields. The layout in Controls() is drawn for 490 by 374 pixels: Frame3 ends at 18 + 446 = 464
  // across and 278 + 80 = 358 down, while Frame4, starting at 1800, lies far beyond the right
  // edge. A smaller window would cut into the bottom strip or the right-hand column.
  static const Window window{"Pellimo", 490, 374, kDarkBlue, "pellimo.ico", {"MS Sans Serif", 8}};
  return window;
}

// Positions mix two units: pixels for controls on the window, twips for those in a container. At
// 96 dots per inch a pixel is 15 twips, so Shape1(4), 3525 wide, takes 235 of Frame1's 239 pixels.
// An entry moved into or out of a panel needs its numbers converted. The panels stand in the first
// group, ahead of the controls that name them. Designated initialisers must follow the order in
// which Control declares its members, and a member left out takes its default.
const std::vector<Control>& Controls() {
  // Shared by the three colour sliders, whose values UpdateBackColour composes into one colour.
  // The limits 0 and 255 keep each part within the eight bits a colour part has. Starting at 255
  // makes red, green and blue together white, which agrees with the kWhite background given to
  // picCouleur. The two must be changed together: Image2_Click recomposes the colour from the
  // sliders before it shows the panel, so with sliders starting at 0 merely opening the panel
  // would turn the white background black.
  constexpr ScrollRange kColourPart{.min = 0, .max = 255, .smallChange = 1, .largeChange = 10, .value = 255};
  // Used by Label8 and Label7, which open the author's site and the mail message. Label9 is a link
  // as well but has a font of its own at 9.75, because its longer caption wraps within a label
  // 3690 twips wide; a change here does not reach it.
  constexpr Font kLinkFont{"Arial", 12, true, true};
  // Differs from kLinkFont only in leaving the last value at its default. It serves the captions
  // under the two pictures of the about panel: Label10, which closes the panel, and Label11, which
  // asks for the help.
  constexpr Font kBackFont{"Arial", 12, true};
  // clang-format off
  static const std::vector<Control> controls = {
    // On the window, in pixels. The two panels stand outside the window until start-up moves them in.
    {.name = "Frame4", .kind = Kind::Frame, .left = 1800, .top = 17, .width = 445, .height = 341,
     .visible = false},
    {.name = "FraCoul", .kind = Kind::Frame, .left = 1900, .top = 17, .width = 257, .height = 337,
     .visible = false},
    {.name = "Frame3", .kind = Kind::Frame, .left = 18, .top = 278, .width = 446, .height = 80, .caption = "Frame3"},
    {.name = "Picture1", .kind = Kind::PictureBox, .left = 496, .top = 25, .width = 478, .height = 376,
     .visible = false, .autoSize = true, .picture = "skin.bmp"},
    {.name = "picTmp(0)", .kind = Kind::PictureBox, .left = 208, .top = 448, .width = 32, .height = 32,
     .backColor = kWhite, .visible = false, .autoSize = true},
    {.name = "Frame2", .kind = Kind::Frame, .left = 675, .top = 10, .width = 257, .height = 373, .caption = "Destination",
     .backColor = kVeryDarkBlue, .visible = false, .border = true},
    {.name = "Frame1", .kind = Kind::Frame, .left = 19, .top = 15, .width = 239, .height = 256},
    {.name = "picGif(0)", .kind = Kind::PictureBox, .left = 168, .top = 448, .width = 32, .height = 32,
     .backColor = kWhite, .visible = false},
    // The right-hand column.
    {.name = "Shape5", .kind = Kind::Shape, .left = 412, .top = 18, .width = 40, .height = 40,
     .foreColor = kYellow, .visible = false, .rounded = true},
    {.name = "Shape4", .kind = Kind::Shape, .left = 413, .top = 150, .width = 40, .height = 40,
     .foreColor = kYellow, .visible = false, .rounded = true},
    {.name = "Shape2", .kind = Kind::Shape, .left = 413, .top = 76, .width = 40, .height = 40,
     .foreColor = kYellow, .visible = false, .rounded = true},
    {.name = "Shape3", .kind = Kind::Shape, .left = 413, .top = 226, .width = 40, .height = 40,
     .foreColor = kYellow, .visible = false, .rounded = true},
    {.name = "Label5(4)", .kind = Kind::Label, .left = 310, .top = 211, .width = 83, .height = 17, .caption = "A propos / Aide"},
    {.name = "Shape1(2)", .kind = Kind::Shape, .left = 297, .top = 218, .width = 162, .height = 52, .rounded = true},
    {.name = "Label5(3)", .kind = Kind::Label, .left = 310, .top = 58, .width = 88, .height = 17, .caption = "Couleur de fond"},
    {.name = "Label5(2)", .kind = Kind::Label, .left = 310, .top = 128, .width = 100, .height = 13, .caption = "Récupérer les vues"},
    {.name = "Shape1(1)", .kind = Kind::Shape, .left = 297, .top = 68, .width = 162, .height = 55, .rounded = true},
    {.name = "Shape1(0)", .kind = Kind::Shape, .left = 297, .top = 137, .width = 162, .height = 69, .rounded = true},
    {.name = "Image4", .kind = Kind::Image, .left = 417, .top = 155, .width = 32, .height = 32, .picture = "export.bmp"},
    {.name = "Image3", .kind = Kind::Image, .left = 417, .top = 230, .width = 32, .height = 32, .picture = "about.bmp"},
    {.name = "Image2", .kind = Kind::Image, .left = 417, .top = 81, .width = 32, .height = 32, .picture = "colour.bmp"},
    {.name = "Ferme", .kind = Kind::Image, .left = 417, .top = 22, .width = 30, .height = 30, .picture = "close.bmp"},
    {.name = "picCouleur", .kind = Kind::Label, .left = 308, .top = 77, .width = 57, .height = 39, .backColor = kWhite},
    {.name = "imgTmp", .kind = Kind::Image, .left = 309, .top = 145, .width = 103, .height = 57,
     .toolTip = "Vitesse d'animation farfelue"},

    // The source panel, in twips.
    {.name = "filSource", .kind = Kind::FileList, .container = "Frame1", .left = 105, .top = 2505, .width = 3315, .height = 1005,
     .caption = "*.gif", .foreColor = kYellow},
    {.name = "dirSource", .kind = Kind::FolderList, .container = "Frame1", .left = 105, .top = 735, .width = 3315, .height = 1665,
     .foreColor = kYellow},
    {.name = "drvSource", .kind = Kind::DriveList, .container = "Frame1", .left = 120, .top = 345, .width = 1950, .height = 315,
     .systemColours = true},
    {.name = "Label5(6)", .kind = Kind::Label, .container = "Frame1", .left = 2145, .top = 285, .width = 1275, .height = 390,
     .caption = "Emplacement du Gif à extraire", .align = Align::Centre, .autoSize = true, .wordWrap = true},
    {.name = "Label5(0)", .kind = Kind::Label, .container = "Frame1", .left = 525, .top = 0, .width = 495, .height = 195,
     .caption = "Fichier", .align = Align::Centre, .autoSize = true},
    {.name = "Shape1(4)", .kind = Kind::Shape, .container = "Frame1", .left = 0, .top = 90, .width = 3525, .height = 3645,
     .rounded = true},

    // The colour panel, in twips.
    {.name = "Text2", .kind = Kind::TextBox, .container = "FraCoul", .left = 870, .top = 1560, .width = 1380, .height = 315,
     .align = Align::Centre, .border = true, .readOnly = true, .systemColours = true},
    {.name = "Text1(1)", .kind = Kind::TextBox, .container = "FraCoul", .left = 1140, .top = 3030, .width = 840, .height = 285,
     .foreColor = kYellow, .align = Align::Centre},
    {.name = "Text1(0)", .kind = Kind::TextBox, .container = "FraCoul", .left = 1140, .top = 2325, .width = 840, .height = 285,
     .foreColor = kYellow, .align = Align::Centre},
    {.name = "PicCoul", .kind = Kind::PictureBox, .container = "FraCoul", .left = 1080, .top = 480, .width = 975, .height = 975,
     .systemColours = true},
    {.name = "Text1(2)", .kind = Kind::TextBox, .container = "FraCoul", .left = 1140, .top = 3690, .width = 840, .height = 285,
     .foreColor = kYellow, .align = Align::Centre},
    {.name = "HScroll1", .kind = Kind::HScrollBar, .container = "FraCoul", .left = 735, .top = 2055, .width = 1665, .height = 225,
     .scroll = kColourPart},
    {.name = "HScroll2", .kind = Kind::HScrollBar, .container = "FraCoul", .left = 735, .top = 2745, .width = 1665, .height = 225,
     .scroll = kColourPart},
    {.name = "HScroll3", .kind = Kind::HScrollBar, .container = "FraCoul", .left = 735, .top = 3420, .width = 1665, .height = 225,
     .scroll = kColourPart},
    {.name = "Shape6", .kind = Kind::Shape, .container = "FraCoul", .left = 1260, .top = 4005, .width = 600, .height = 600,
     .foreColor = kYellow, .visible = false},
    {.name = "Label5(7)", .kind = Kind::Label, .container = "FraCoul", .left = 465, .top = 0, .width = 2205, .height = 450,
     .caption = "Modifiez la couleur du fond des images récupérée", .align = Align::Centre},
    {.name = "Label4(3)", .kind = Kind::Label, .container = "FraCoul", .left = 1245, .top = 4650, .width = 630, .height = 255,
     .caption = "Retour", .transparent = true, .align = Align::Centre},
    {.name = "Image5", .kind = Kind::Image, .container = "FraCoul", .left = 1320, .top = 4080, .width = 480, .height = 480},
    {.name = "Label1(0)", .kind = Kind::Label, .container = "FraCoul", .left = 165, .top = 2055, .width = 480, .height = 195,
     .caption = "Rouge", .transparent = true, .align = Align::Right, .autoSize = true},
    {.name = "Label2", .kind = Kind::Label, .container = "FraCoul", .left = 345, .top = 2745, .width = 285, .height = 195,
     .caption = "Vert", .transparent = true, .align = Align::Right, .autoSize = true},
    {.name = "Label3", .kind = Kind::Label, .container = "FraCoul", .left = 315, .top = 3405, .width = 315, .height = 195,
     .caption = "Bleu", .transparent = true, .align = Align::Right, .autoSize = true},

    // The about panel, in twips.
    {.name = "Label12", .kind = Kind::Label, .container = "Frame4", .left = 1950, .top = 150, .width = 6510, .height = 330,
     .caption = "Pellimo: Version 1.1", .foreColor = kOrange, .transparent = true, .font = {"Comic Sans MS", 9.75f, true}},
    {.name = "Label1(1)", .kind = Kind::Label, .container = "Frame4", .left = 300, .top = 705, .width = 6075, .height = 630,
     .caption = "Ce programme est gratuit : vous pouvez le copier et le distribuer librement.",
     .transparent = true, .align = Align::Centre},
    {.name = "Image8", .kind = Kind::Image, .container = "Frame4", .left = 4950, .top = 4200, .width = 480, .height = 480,
     .customCursor = true},
    {.name = "Label10", .kind = Kind::Label, .container = "Frame4", .left = 4815, .top = 4725, .width = 780, .height = 285,
     .caption = "Retour", .foreColor = kYellow, .transparent = true, .autoSize = true, .font = kBackFont, .customCursor = true},
    {.name = "Label11", .kind = Kind::Label, .container = "Frame4", .left = 1470, .top = 4695, .width = 510, .height = 285,
     .caption = "Aide", .foreColor = kYellow, .transparent = true, .autoSize = true, .font = kBackFont, .customCursor = true},
    {.name = "Image7", .kind = Kind::Image, .container = "Frame4", .left = 1485, .top = 4170, .width = 480, .height = 480,
     .customCursor = true},
    {.name = "Shape7", .kind = Kind::Shape, .container = "Frame4", .left = 1320, .top = 1560, .width = 4215, .height = 1215,
     .rounded = true},
    {.name = "Image6", .kind = Kind::Image, .container = "Frame4", .left = 2295, .top = 2190, .width = 2250, .height = 480,
     .picture = "banner.gif", .customCursor = true},
    {.name = "Label9", .kind = Kind::Label, .container = "Frame4", .left = 1575, .top = 1620, .width = 3690, .height = 480,
     .caption = "Télécharger sur Internet le complément de ce programme (VeDeror)", .foreColor = kYellow,
     .transparent = true, .align = Align::Centre, .autoSize = true, .wordWrap = true, .font = {"Arial", 9.75f, false, true},
     .toolTip = "Freeware qui vous fera l'opération inverse après traitement.", .customCursor = true},
    {.name = "Label8", .kind = Kind::Label, .container = "Frame4", .left = 1980, .top = 3180, .width = 2880, .height = 285,
     .caption = "Visiter le site de l'auteur...", .foreColor = kYellow, .transparent = true, .autoSize = true,
     .font = kLinkFont, .customCursor = true},
    {.name = "Label7", .kind = Kind::Label, .container = "Frame4", .left = 1650, .top = 3645, .width = 3540, .height = 285,
     .caption = "Envoyer un coucou à l'auteur...", .foreColor = kYellow, .transparent = true, .autoSize = true,
     .font = kLinkFont, .customCursor = true},

    // The bottom strip, in twips.
    {.name = "LabTTT", .kind = Kind::Label, .container = "Frame3", .left = 60, .top = 225, .width = 6555, .height = 900,
     .foreColor = kYellow, .visible = false, .align = Align::Centre, .wordWrap = true, .font = {"MS Sans Serif", 18}},
    {.name = "Label6", .kind = Kind::Label, .container = "Frame3", .left = 1530, .top = 0, .width = 765, .height = 195,
     .caption = "(Extrait)", .visible = false, .align = Align::Centre},
    {.name = "Label5(1)", .kind = Kind::Label, .container = "Frame3", .left = 180, .top = 0, .width = 1365, .height = 255,
     .caption = "Image Composite", .align = Align::Centre},
    {.name = "Shape1(3)", .kind = Kind::Shape, .container = "Frame3", .left = 15, .top = 135, .width = 6660, .height = 1035,
     .rounded = true},
    {.name = "Label5(5)", .kind = Kind::Label, .container = "Frame3", .left = 6585, .top = -30, .width = 1365, .height = 1275},
    {.name = "Image1", .kind = Kind::Image, .container = "Frame3", .left = 60, .top = 255, .width = 6540, .height = 855},

    // The hidden destination panel, in twips.
    {.name = "btnPrec", .kind = Kind::CommandButton, .container = "Frame2", .left = 12, .top = 51, .width = 435, .height = 375,
     .caption = "<", .visible = false},
    {.name = "btnSuiv", .kind = Kind::CommandButton, .container = "Frame2", .left = 600, .top = 5100, .width = 435, .height = 375,
     .caption = ">", .visible = false},
    {.name = "dirDest", .kind = Kind::FolderList, .container = "Frame2", .left = 120, .top = 660, .width = 3615, .height = 1440,
     .visible = false, .systemColours = true},
    {.name = "drvDest", .kind = Kind::DriveList, .container = "Frame2", .left = 120, .top = 240, .width = 3615, .height = 315,
     .visible = false, .systemColours = true},
  };
  // clang-format on
  return controls;
}

// Returns the entry for a name, or throws if there is none, so a caller need not test the result.
// An element of a control array is found only with its index in the name: "Text1(0)" matches,
// "Text1" alone throws, and so does an empty name.
const Control& Find(std::string_view name) {
  // A plain scan from the front, which is enough for a list of this size. The container plays no
  // part in the search, so names must be unique over the whole window and not just within a panel:
  // Label1(0) sits in FraCoul and Label1(1) in Frame4, yet they share one numbering. If a name
  // were entered twice, the first entry would win and the second could not be reached.
  for (const Control& control : Controls()) {
    // The comparison is exact and case counts: PicCoul is the sample inside the colour panel,
    // picCouleur the field on the window that holds the colour for the export. The reference stays
    // valid after the return because the list is static and never grows.
    if (control.name == name) return control;
  }
  // Reached only when the whole list has been searched. The message carries the requested name in
  // quotes, so a misspelt name or a forgotten index shows up in the error. The view is copied into
  // a string first, since a string_view does not convert to one by itself.
  throw platform::PlatformError::Cannot("de trouver", "le contrôle " + platform::Quoted(std::string(name)),
                                        "il n'est pas dans le dessin de la fenêtre");
}

}  // namespace design
