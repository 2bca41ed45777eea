/*
 * Compares the built window with the design table and then drives it with real Qt input to check
 * how controls pass events on. Most tests share a fixture that builds the window, runs its
 * start-up and waits until it is on screen; the design and panel tests build a bare window,
 * because they look at the state before start-up. Tables of parameters feed the checks on places,
 * mouse presses, scroll bar moves and fonts. Events are observed by assigning handlers to the
 * controls and counting or recording their calls, after any set-up that could raise them.
 */
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Design.h"
#include "Gif.h"
#include "Pointer.h"
#include "ResumeNext.h"

namespace {

// The window as the user first sees it: built, started and shown, its source
// lists on an empty folder.
class Started : public testing::Test {
 protected:
  // The file list is redirected after Form_Load, so nothing start-up does to its path can remain.
  // Mouse input sent through the window handle needs a window that is on screen, hence the wait at
  // the end.
  void SetUp() override {
    window = std::make_unique<Gif>();
    window->Form_Load();
    ASSERT_TRUE(emptyFolder.isValid());
    window->filSource->SetPath(emptyFolder.path().toStdString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Throws on an unknown name, since ASSERT macros need a void function and a null reference must
  // not reach the caller.
  platform::Control& Named(const std::string& name) const {
    platform::Control* control = window->ControlNamed(name);
    if (control == nullptr) throw std::out_of_range("no control " + name);
    return *control;
  }

  // Maps through the containers in between, so the result is in window pixels even for a control
  // nested in a frame. The window must be an ancestor of the control, as mapTo demands.
  QRect OnWindow(const std::string& name) const {
    const platform::Control& control = Named(name);
    return QRect(control.mapTo(window.get(), QPoint(0, 0)), control.size());
  }

  // Declared before the window, so it is destroyed after it and the folder exists as long as the
  // list that shows it.
  QTemporaryDir emptyFolder;
  std::unique_ptr<Gif> window;
};

TEST(Design, HoldsTheSixtySixControlsEachReachableByName) {
  const std::set<std::string> expected = {
      "Frame1", "filSource", "dirSource", "drvSource", "Label5(6)", "Label5(0)", "Shape1(4)",
      "FraCoul", "Text2", "Text1(1)", "Text1(0)", "PicCoul", "Text1(2)", "HScroll1", "HScroll2", "HScroll3", "Shape6",
      "Label5(7)", "Label4(3)", "Image5", "Label1(0)", "Label2", "Label3",
      "Frame4", "Label12", "Label1(1)", "Image8", "Label10", "Label11", "Image7", "Shape7", "Image6", "Label9", "Label8",
      "Label7",
      "Frame3", "LabTTT", "Label6", "Label5(1)", "Shape1(3)", "Label5(5)", "Image1",
      "Frame2", "btnPrec", "btnSuiv", "dirDest", "drvDest",
      "Shape5", "Shape4", "Shape2", "Shape3", "Label5(4)", "Shape1(2)", "Label5(3)", "Label5(2)", "Shape1(1)", "Shape1(0)",
      "Image4", "Image3", "Image2", "Ferme", "picCouleur", "imgTmp",
      "Picture1", "picTmp(0)", "picGif(0)",
  };
  // Guards the list above: a set swallows duplicates, so a name typed twice would leave fewer than
  // 66 entries.
  ASSERT_EQ(expected.size(), 66u);
  std::set<std::string> designed;
  for (const design::Control& row : design::Controls()) designed.insert(std::string(row.name));
  EXPECT_EQ(designed, expected);
  // Needed beside the set comparison, which would not notice two rows with the same name.
  EXPECT_EQ(design::Controls().size(), 66u);

  // No Form_Load here: the controls and their parents must exist from construction on.
  Gif window;
  for (const design::Control& row : design::Controls()) {
    const platform::Control* control = window.ControlNamed(std::string(row.name));
    ASSERT_NE(control, nullptr) << row.name;
    // An empty container name stands for the window itself. The cast gives both branches of the
    // conditional a common pointer type.
    const QWidget* container =
        row.container.empty() ? static_cast<QWidget*>(&window) : window.ControlNamed(std::string(row.container));
    EXPECT_EQ(control->parentWidget(), container) << row.name;
  }
}

// The same position twice: in the units of the control's container, and in pixels from the
// window's corner. The two differ for controls inside a frame that measures in twips, 15 to the
// pixel here.
struct Place {
  const char* name;
  float left, top, width, height;  // in the container's unit
  QRect onWindow;                  // pixels
};
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class Places : public Started, public testing::WithParamInterface<Place> {};

// The floats are compared exactly, so a place that went through pixels and back with a rounding
// loss would fail.
TEST_P(Places, StandWhereTheDesignPutsThemAfterStartUp) {
  const Place& place = GetParam();
  const platform::Control& control = Named(place.name);
  EXPECT_EQ(control.Left(), place.left);
  EXPECT_EQ(control.Top(), place.top);
  EXPECT_EQ(control.Width(), place.width);
  EXPECT_EQ(control.Height(), place.height);
  EXPECT_EQ(OnWindow(place.name), place.onWindow);
}

// Image1 shows the conversion: 60 and 255 twips are 4 and 17 pixels, added to Frame3's corner at
// (18, 278) that gives (22, 295), and 6540 by 855 twips is 436 by 57 pixels. HScroll1 keeps its
// sum visible: 735 / 15 = 49 and 2055 / 15 = 137 from FraCoul's corner.
INSTANTIATE_TEST_SUITE_P(
    Layout, Places,
    testing::Values(Place{"picTmp(0)", 208, 448, 32, 32, {208, 448, 32, 32}},
                    Place{"picGif(0)", 168, 448, 32, 32, {168, 448, 32, 32}},
                    Place{"imgTmp", 309, 145, 103, 57, {309, 145, 103, 57}},
                    Place{"Frame3", 18, 278, 446, 80, {18, 278, 446, 80}},
                    Place{"Image1", 60, 255, 6540, 855, {22, 295, 436, 57}},
                    Place{"Picture1", 496, 25, 478, 376, {496, 25, 478, 376}},
                    Place{"FraCoul", 12, 17, 257, 337, {12, 17, 257, 337}},
                    Place{"Frame4", 18, 17, 445, 341, {18, 17, 445, 341}},
                    Place{"HScroll1", 735, 2055, 1665, 225, {12 + 49, 17 + 137, 111, 15}}),
    [](const testing::TestParamInfo<Place>& info) {
      std::string name = info.param.name;
      // Test names may not contain parentheses, so "picTmp(0)" becomes "picTmp0".
      std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
      return name;
    });

TEST(Panels, StandOutsideTheWindowUntilStartUpMovesThemInStillHidden) {
  Gif window;
  EXPECT_EQ(window.FraCoul->Left(), 1900);
  EXPECT_EQ(window.Frame4->Left(), 1800);
  // At or beyond the window's width means that no part of the panel can be seen, whatever its
  // visible flag says.
  EXPECT_GE(window.FraCoul->x(), window.width());
  EXPECT_GE(window.Frame4->x(), window.width());

  window.Form_Load();
  EXPECT_EQ(window.FraCoul->pos(), QPoint(12, 17));
  EXPECT_EQ(window.Frame4->pos(), QPoint(18, 17));
  // Start-up moves the panels over the other controls, so they must stay hidden until something
  // opens them.
  EXPECT_FALSE(window.FraCoul->Visible());
  EXPECT_FALSE(window.Frame4->Visible());
}

TEST_F(Started, ShowsTheSkinAndHandsTheButtonPicturesToTheirTwins) {
  const QImage skin = window->Picture1->GetPicture().Image();
  EXPECT_EQ(skin.size(), QSize(478, 376));
  // Picture1 holds the skin and the window paints the same image as its background, so the two
  // must be equal pixel for pixel.
  EXPECT_EQ(window->BackgroundPicture().Image(), skin);
  const QImage shown = window->grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  // The same coordinates are read from both images, which holds when the background starts at the
  // window's corner, is not scaled and is not covered there.
  EXPECT_EQ(shown.pixel(270, 200), skin.pixel(270, 200));

  EXPECT_EQ(window->Image5->GetPicture().Image(), window->Image2->GetPicture().Image());
  EXPECT_EQ(window->Image7->GetPicture().Image(), window->Image3->GetPicture().Image());
  EXPECT_EQ(window->Image8->GetPicture().Image(), window->Ferme->GetPicture().Image());
  EXPECT_EQ(window->Image8->size(), QSize(30, 30));
  EXPECT_EQ(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

// Each pair names the upper control first. Both must share a container, because the position is
// looked up among the siblings of the upper one.
TEST_F(Started, StacksEachContainersControlsInTheDesignOrder) {
  const std::vector<std::pair<std::string, std::string>> aboveBelow = {
      {"Frame4", "FraCoul"},   {"FraCoul", "Frame1"},     {"Frame4", "Ferme"},        {"LabTTT", "Image1"},
      {"Label5(1)", "Shape1(3)"}, {"Label5(0)", "Shape1(4)"}, {"Label5(3)", "Shape1(1)"}, {"Shape2", "Image2"},
      {"Image6", "Label9"},    {"Shape7", "Image6"},
  };
  for (const auto& [upper, lower] : aboveBelow) {
    // Qt paints children in list order, so a higher index means nearer to the viewer.
    const QObjectList& siblings = Named(upper).parentWidget()->children();
    EXPECT_GT(siblings.indexOf(&Named(upper)), siblings.indexOf(&Named(lower))) << upper << " over " << lower;
  }

  // Where all three panels overlap, the topmost shown one takes the pointer.
  const auto panelUnderPointer = [this](QWidget* panel) {
    // childAt returns the deepest visible child at the point, which may be a control on the panel
    // and not the panel itself; hence the ancestor test.
    QWidget* hit = window->childAt(100, 100);
    return hit == panel || panel->isAncestorOf(hit);
  };
  // Both panels are shown at first and then hidden from the top down, so each check uncovers the
  // next one: Frame4, FraCoul, Frame1.
  window->Frame4->SetVisible(true);
  window->FraCoul->SetVisible(true);
  EXPECT_TRUE(panelUnderPointer(window->Frame4));
  window->Frame4->SetVisible(false);
  EXPECT_TRUE(panelUnderPointer(window->FraCoul));
  window->FraCoul->SetVisible(false);
  EXPECT_TRUE(panelUnderPointer(window->Frame1));
}

struct Press {
  const char* what;
  const char* control;
  QPoint at;              // in the control, pixels; (-1, -1) for its centre
  // An empty string expects no record at all: the control keeps the press, and neither its
  // container nor the window hears of it.
  const char* receiver;   // "Gif", "Frame1", "Frame4" or "" for the control itself
};
void PrintTo(const Press& press, std::ostream* out) { *out << press.what; }

class Presses : public Started, public testing::WithParamInterface<Press> {};

TEST_P(Presses, GoToTheControlUnderThePointerAndNoFurther) {
  const Press& press = GetParam();
  // Opens just the panel that holds the control under test; a panel left open could cover the
  // target and take the click in its place.
  const std::string_view panel = design::Find(press.control).container;
  window->FraCoul->SetVisible(panel == "FraCoul");
  window->Frame4->SetVisible(panel == "Frame4");
  // Shape5 is a hover outline, and a press can test it only while it is shown.
  window->Shape5->SetVisible(true);

  std::vector<std::string> received;
  auto recorder = [&received](const char* who) {
    // Each handler captures its own label but shares the one list, so the list also shows a second
    // delivery. Other buttons are ignored.
    return [&received, who](int button, int, float, float) {
      if (button == 1) received.push_back(who);
    };
  };
  window->MouseDown = recorder("Gif");
  window->Frame1->MouseDown = recorder("Frame1");
  window->Frame4->MouseDown = recorder("Frame4");

  const QRect target = OnWindow(press.control);
  const QPoint at = press.at == QPoint(-1, -1) ? target.center() : target.topLeft() + press.at;
  // Sent to the native window and not to a chosen widget, so Qt itself finds the target under the
  // point, which is the routing being tested.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);

  const std::vector<std::string> expected =
      std::string(press.receiver).empty() ? std::vector<std::string>{} : std::vector<std::string>{press.receiver};
  // Comparing the whole list fails on a missing record, a wrong receiver and a press that was
  // passed on to a second one.
  EXPECT_EQ(received, expected) << press.what << " at " << at.x() << "," << at.y();
}

// Outlines let a press through to whatever they stand on: Shape1(4) at its left edge, 120 pixels
// down, gives a press to Frame1, not to the window. Labels, pictures and even the empty image keep
// theirs, so their receiver is "".
INSTANTIATE_TEST_SUITE_P(
    MouseRouting, Presses,
    testing::Values(Press{"outline on the window", "Shape1(1)", {0, 27}, "Gif"},
                    Press{"hover outline", "Shape5", {0, 20}, "Gif"},
                    Press{"outline on a frame", "Shape1(4)", {0, 120}, "Frame1"},
                    Press{"outline on the about panel", "Shape7", {0, 40}, "Frame4"},
                    Press{"bare frame", "Frame1", {3, 150}, "Frame1"},
                    Press{"label", "Label5(3)", {-1, -1}, ""},
                    Press{"transparent label", "Label4(3)", {-1, -1}, ""},
                    Press{"picture", "Image2", {-1, -1}, ""},
                    Press{"empty image", "imgTmp", {-1, -1}, ""},
                    Press{"folder list", "dirSource", {-1, -1}, ""},
                    Press{"file list", "filSource", {-1, -1}, ""},
                    Press{"text box", "Text1(0)", {-1, -1}, ""},
                    Press{"scroll bar", "HScroll1", {-1, -1}, ""}),
    [](const testing::TestParamInfo<Press>& info) {
      std::string name = info.param.what;
      // Spaces are not allowed in test names, so "bare frame" becomes "bare_frame".
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(Started, MovesOverAListRaiseItsMouseMoveInTwipsAndNotTheWindows) {
  std::vector<QPointF> listMoves;
  int windowMoves = 0;
  window->dirSource->MouseMove = [&](int, int, float x, float y) { listMoves.emplace_back(x, y); };
  window->MouseMove = [&](int, int, float, float) { ++windowMoves; };

  QTest::mouseMove(window->windowHandle(), OnWindow("dirSource").topLeft() + QPoint(20, 30));
  ASSERT_FALSE(listMoves.empty());
  // The point is 20 by 30 pixels from the list's corner, so the handler must get 300 and 450. The
  // last move is read, as more than one may arrive.
  EXPECT_EQ(listMoves.back(), QPointF(20 * 15, 30 * 15));
  EXPECT_EQ(windowMoves, 0);
}

TEST(DriveList, TakesTheDriveFromTheMountPointThatATextBeginsWith) {
  const std::vector<std::string> drives = {"/", "/media/usb", "/home"};
  // `text` is what is parsed and `existingEntry` says whether it names something on disk, which
  // decides how a bracketed ending is read. An empty `drive` means that none was found.
  struct Case {
    std::string text;
    bool existingEntry;
    std::string drive;
    bool byDriveText;
  };
  // The longest mount point that ends at a path boundary wins: "/media/usb/photos" matches "/" and
  // "/media/usb" and yields the latter, while "/media/usbkey" falls back to "/" because "key"
  // continues the name. A text that ends in brackets is a drive text unless it exists as an entry,
  // so it never falls back to "/" when its drive is absent. Plain relative text such as "photos"
  // yields nothing.
  const Case cases[] = {
      {"/media/usb [CLE]", false, "/media/usb", true},  // the display part is ignored
      {"/media/usb [AUTRE]", false, "/media/usb", true},
      {"/ [ext4]", false, "/", true},
      {"/media/usb/photos", false, "/media/usb", false},
      {"/media/usbkey", false, "/", false},
      {"/home", false, "/home", false},
      {"/media/usb/vieux [2020]", false, "", true},            // read as the text of a drive that is not mounted
      {"/media/usb/vieux [2020]", true, "/media/usb", false},  // an existing folder stays a folder
      {"/media/gone [CLE]", false, "", true},
      {"C: [SYSTEME]", false, "", true},
      {"photos", false, "", false},
  };
  for (const Case& c : cases) {
    const platform::NamedDrive named = platform::DriveNamedBy(c.text, drives, c.existingEntry);
    EXPECT_EQ(named.drive, c.drive) << c.text;
    EXPECT_EQ(named.byDriveText, c.byDriveText) << c.text;
  }
  // Builds the form that the first case takes apart again, so the two functions must agree on the
  // space and the brackets.
  EXPECT_EQ(platform::DriveText("/media/usb", "CLE"), "/media/usb [CLE]");
}

// The part's rectangle is asked for at the time of the click, since it depends on the bar's size,
// style and value.
void ClickOn(QScrollBar* bar, QStyle::SubControl part) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, fixture::ScrollBarPart(bar, part).center());
}

// `make` acts on the inner Qt bar, so one test body covers mouse, keyboard and code; `value` is
// what the control must report afterwards.
struct Move {
  const char* what;
  std::function<void(QScrollBar*)> make;
  int value;
};
void PrintTo(const Move& move, std::ostream* out) { *out << move.what; }

class ScrollMoves : public Started, public testing::WithParamInterface<Move> {};

TEST_P(ScrollMoves, RaiseOneChangeWithTheNewValue) {
  // The bar stands on a panel that start-up leaves hidden, and it has to be shown to be clicked.
  window->FraCoul->SetVisible(true);
  auto* bar = window->HScroll1->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  int changes = 0;
  // Attached just before the move, so changes raised during start-up or by showing the panel are
  // not counted.
  window->HScroll1->Change = [&] { ++changes; };

  GetParam().make(bar);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(window->HScroll1->Value(), GetParam().value);
}

// The arrow and the left key must both end at 254, the page area and Page Up both at 245, so mouse
// and keyboard step alike. Setting the value from code counts as one change too.
INSTANTIATE_TEST_SUITE_P(
    ScrollBar, ScrollMoves,
    testing::Values(
        Move{"arrow", [](QScrollBar* bar) { ClickOn(bar, QStyle::SC_ScrollBarSubLine); }, 254},
        Move{"page", [](QScrollBar* bar) { ClickOn(bar, QStyle::SC_ScrollBarSubPage); }, 245},
        Move{"left_key", [](QScrollBar* bar) { QTest::keyClick(bar, Qt::Key_Left); }, 254},
        Move{"page_up_key", [](QScrollBar* bar) { QTest::keyClick(bar, Qt::Key_PageUp); }, 245},
        Move{"code", [](QScrollBar* bar) { bar->setValue(100); }, 100}),
    [](const testing::TestParamInfo<Move>& info) { return std::string(info.param.what); });

TEST_F(Started, ScrollBarRaisesNoChangeWhileTheThumbIsDraggedOnlyWhenItIsReleased) {
  window->FraCoul->SetVisible(true);
  // Set before the handler is attached, so this change is not counted, and at a value that leaves
  // room to drag to the right.
  window->HScroll1->SetValue(128);
  auto* bar = window->HScroll1->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  int changes = 0;
  window->HScroll1->Change = [&] { ++changes; };

  // Measured once, before the drag; the later points are offsets from it, as the thumb moves along
  // with the pointer.
  const QPoint thumb = fixture::ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  fixture::SendMouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  fixture::SendMouse(bar, QEvent::MouseMove, thumb + QPoint(20, 0), Qt::LeftButton);
  fixture::SendMouse(bar, QEvent::MouseMove, thumb + QPoint(30, 0), Qt::LeftButton);
  EXPECT_EQ(changes, 0);
  // During the drag the value and the drawn thumb part ways: the value stays at 128 while
  // sliderPosition already follows the pointer.
  EXPECT_EQ(window->HScroll1->Value(), 128);
  EXPECT_GT(bar->sliderPosition(), 128);

  // Released where the last move ended, with no button left down. Two moves and a release make a
  // single change, raised when the value catches up with the thumb.
  fixture::SendMouse(bar, QEvent::MouseButtonRelease, thumb + QPoint(30, 0), Qt::NoButton);
  EXPECT_EQ(changes, 1);
  EXPECT_GT(window->HScroll1->Value(), 128);
}

TEST_F(Started, OnlyTheColourPartBoxesTakeTyping) {
  window->FraCoul->SetVisible(true);
  const std::vector<std::pair<platform::TextBox*, QString>> boxes = {{window->Text1[0], "42"}, {window->Text2, ""}};
  for (const auto& [box, expected] : boxes) {
    // The keys go to the QLineEdit inside the box, the widget that does the editing. Text2 is
    // locked, so the same keys leave it empty.
    QTest::keyClicks(box->findChild<QLineEdit*>(), "42");
    EXPECT_EQ(box->Text(), expected);
  }
  EXPECT_TRUE(window->Text2->Locked());
}

// What the font system must really deliver for a control, in pixels and not in points.
struct Lettering {
  const char* control;
  const char* family;
  int pixels;
  bool bold, underline;
};
void PrintTo(const Lettering& lettering, std::ostream* out) { *out << lettering.control; }

class Fonts : public Started, public testing::WithParamInterface<Lettering> {};

TEST_P(Fonts, DrawTheDesignFamiliesWithTheirInstalledStandInsAt96Dpi) {
  const Lettering& lettering = GetParam();
  // QFontInfo describes the font actually picked, whereas QFont repeats the request. The test
  // therefore needs Liberation Sans and Comic Neue installed, and fails with the substitute's name
  // otherwise.
  const QFontInfo font(Named(lettering.control).font());
  EXPECT_EQ(font.family(), lettering.family);
  EXPECT_EQ(font.pixelSize(), lettering.pixels);
  EXPECT_EQ(font.bold(), lettering.bold);
  EXPECT_EQ(font.underline(), lettering.underline);
}

// At 96 dpi a point is 4/3 of a pixel, so the 24 pixels of LabTTT correspond to 18 points.
INSTANTIATE_TEST_SUITE_P(Layout, Fonts,
                         testing::Values(Lettering{"Label5(2)", "Liberation Sans", 11, false, false},
                                         Lettering{"LabTTT", "Liberation Sans", 24, false, false},
                                         Lettering{"Label12", "Comic Neue", 13, true, false},
                                         Lettering{"Label9", "Liberation Sans", 13, false, true},
                                         Lettering{"Label8", "Liberation Sans", 16, true, true}),
                         [](const testing::TestParamInfo<Lettering>& info) {
                           std::string name = info.param.control;
                           std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                           return name;
                         });

TEST_F(Started, CaptionsFitTheirLabelsInOneLineOrTheWrapTheDesignGives) {
  for (const char* name : {"Label5(1)", "Label5(2)", "Label5(3)", "Label5(4)", "Label6", "Label4(3)", "Label8", "Label7",
                           "Label10", "Label11", "Label1(0)"}) {
    // The cast is unchecked, so the list above may name labels only.
    const auto& label = static_cast<const platform::Label&>(Named(name));
    const QFontMetrics metrics(label.font());
    // Width and height are checked separately: the caption must fit as one line, and the label
    // must be at least one line high.
    EXPECT_LE(metrics.horizontalAdvance(label.Caption()), label.width()) << name;
    EXPECT_GE(label.height(), metrics.height()) << name;
  }
  // Auto-size with word wrap keeps the width and takes the lines' height.
  const QFontMetrics linkMetrics(window->Label9->font());
  // The width stays fixed while the height must hold two lines or more, so a label that grew
  // sideways instead of wrapping fails here.
  EXPECT_EQ(window->Label9->width(), 246);
  EXPECT_GE(window->Label9->height(), 2 * linkMetrics.height());
  EXPECT_EQ(window->Label5[6]->width(), 85);
  EXPECT_GE(window->Label5[6]->height(), 2 * QFontMetrics(window->Label5[6]->font()).height());
}

}  // namespace

// Focus alone makes a row of a list current; only a selection chooses a file.
TEST_F(Started, FileListChoosesAFileOnlyWhenTheUserSelectsOne) {
  QTemporaryDir folder;
  // Opening for writing is enough to create empty files. The mixed case and the text file test the
  // list's filter: "b.GIF" must appear and "notes.txt" must not.
  for (const char* name : {"a.gif", "b.GIF", "notes.txt"}) QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
  window->filSource->SetPath(folder.path().toStdString());
  int clicks = 0;
  window->filSource->Click = [&] { ++clicks; };

  // The focus goes to the inner widget at this point, with the reason that the Tab key would give.
  window->filSource->childAt(5, 5)->setFocus(Qt::TabFocusReason);
  // Runs the event loop before the count is read, so a Click that was queued rather than raised at
  // once is not missed.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->filSource->FileName(), "");
  EXPECT_EQ(clicks, 0);

  // Indices start at 0 and the text file is not listed, so 1 is "b.GIF". Choosing a row from code
  // raises Click just as a user's choice does.
  window->filSource->SetListIndex(1);
  EXPECT_EQ(window->filSource->FileName(), "b.GIF");
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, 1);

  // Selects by name and changes FileName without raising Click, so the count stays at 1.
  ASSERT_TRUE(window->filSource->SelectQuietly("a.gif"));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->filSource->FileName(), "a.gif");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(window->filSource->Files(), (std::vector<std::string>{"a.gif", "b.GIF"}));
}

// A double-click on a folder moves the list there; on a folder that vanished
// since the list was drawn, the list stays and the step is skipped quietly.
TEST_F(Started, FolderListFollowsADoubleClickedFolderAndStaysWhenItHasVanished) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("kept") && QDir(folder.path()).mkdir("gone"));
  const std::string root = folder.path().toStdString();
  std::vector<std::string> skipped;
  // Collects the messages of skipped steps, which is how the test sees a failure that the list
  // itself handles without throwing.
  platform::SetSkippedStepHook([&](const std::string& message) { skipped.push_back(message); });
  // The list is filled while both folders exist. Removing "gone" afterwards leaves a stale row,
  // which is the case under test.
  window->dirSource->SetPath(root);
  auto* list = window->dirSource->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  // The lambda returns nothing, as ASSERT requires. Rows are matched by their ending, so text in
  // front of the folder's name does not matter, but exactly one row may end with it.
  auto doubleClick = [list](const QString& name) {
    const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchEndsWith);
    ASSERT_EQ(rows.size(), 1) << name.toStdString();
    const QPoint at = list->visualItemRect(rows.front()).center();
    // The mouse goes to the viewport because visualItemRect gives viewport coordinates. The single
    // click comes first, as it does when a user double-clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  };

  ASSERT_TRUE(QDir(folder.path()).rmdir("gone"));
  doubleClick("gone");
  // The path must still be the old one, and the whole message is compared, so the wording and the
  // joined path are both fixed by this test.
  EXPECT_EQ(window->dirSource->Path(), root);
  EXPECT_EQ(skipped, (std::vector<std::string>{"Impossible d'ouvrir le dossier « " + root +
                                               "/gone » : le fichier ou le dossier n'existe pas."}));

  doubleClick("kept");
  EXPECT_EQ(window->dirSource->Path(), root + "/kept");
  // Still the one message from "gone": opening a folder that exists must not report anything, and
  // the earlier failure must not have disabled the list.
  EXPECT_EQ(skipped.size(), 1u);
}
