// The hover highlights and the tip line, driven by mouse moves at points of
// the window, each sent to the widget under the point.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Design.h"
#include "DrivenWindow.h"
#include "Pointer.h"

namespace {

// OutlinesShown asks for these names and no others, so an outline missing here could change
// without any path noticing.
const char* const kOutlines[] = {"Shape2", "Shape3", "Shape4", "Shape5", "Shape6"};

// Window points where no control stands: the bare skin, the band between the
// export picture and its outline, and the own backgrounds of the panels.
constexpr QPoint kBareSkin{270, 30};
// These points depend on the layout after start-up. For example, kStripBackground at x 20 lies
// between the strip's left edge at 18 and Image1's at 22, so a control moved or widened over a
// point makes the taker check in Take fail.
constexpr QPoint kExportBand{415, 170};
constexpr QPoint kColourPanelBackground{22, 77};
constexpr QPoint kSourcePanelBackground{22, 165};
constexpr QPoint kAboutPanelBackground{23, 22};
constexpr QPoint kStripBackground{20, 348};

// One mouse move. `over` is both the target and an expectation: Take checks that this control
// really receives input at the point before it sends the move.
struct Step {
  const char* over;        // the control under the pointer; "Gif" for the window's own background
  QPoint at{-1, -1};       // on the window; (-1, -1): the centre of `over`
  Qt::MouseButtons held = Qt::NoButton;
};

// One row of the path table. `before` exists because the pictures on the window can be covered
// once a panel is shown, so moves over them may have to come first.
struct Path {
  const char* what;
  std::vector<Step> before;    // moves while both panels are closed
  const char* panel;           // then shown: "FraCoul" (the strip hidden with it), "Frame4" or ""
  std::vector<Step> steps;
  std::set<std::string> outlines;  // those shown at the end
  bool tipShown;
  // Compared even when tipShown is false, because hiding the tip line leaves its last caption in
  // place.
  const char* tip;  // the tip line's caption at the end, shown or not
};
// googletest finds this by its name and prints the path's label instead of the raw bytes of the
// struct.
void PrintTo(const Path& path, std::ostream* out) { *out << path.what; }

// The leading space and the closing full stop belong to the expected caption. The text is UTF-8,
// so comparisons go through QString::fromUtf8.
const char* const kExportTip = " Appuyer sur ce bouton pour extraire les vues du Gif sélectionné.";
const char* const kSourceTip = "Sélectionnez le fichier GiF à ouvrir";

class Hover : public testing::Test {
 protected:
  // A fatal failure inside Start returns from Start alone. The wrapper carries it on, and
  // googletest then skips the test body instead of running it on a window that did not start.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(driven.Start()); }

  // Throws because a function that returns a reference cannot use ASSERT macros; a misspelt name
  // so ends the test with that name in the message.
  platform::Control& Named(const std::string& name) {
    platform::Control* control = gif().ControlNamed(name);
    if (control == nullptr) throw std::out_of_range("no control " + name);
    return *control;
  }

  // The control that takes mouse input at a window point: the widget there
  // or the control that it is part of.
  std::string TakerAt(QPoint at) {
    // A list or scroll bar is built from inner widgets, so the hit may be a child of the control.
    // The walk climbs parent by parent until a widget matches a row of the design table; reaching
    // the window itself means that no control was hit.
    for (QWidget* widget = fixture::WidgetAt(gif(), at); widget != &gif(); widget = widget->parentWidget()) {
      for (const design::Control& row : design::Controls()) {
        if (gif().ControlNamed(std::string(row.name)) == widget) return std::string(row.name);
      }
    }
    return "Gif";
  }

  // Steps are void and use ASSERT, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop at the
  // first step that misses its control.
  void Take(const Step& step) {
    // The centre suits controls without children in the middle. A panel's centre may be covered by
    // a child, which is why the table gives explicit points for panel backgrounds.
    const QPoint at = step.at != QPoint(-1, -1) ? step.at : fixture::PlaceOn(gif(), Named(step.over)).center();
    ASSERT_EQ(TakerAt(at), step.over) << "at " << at.x() << "," << at.y();
    fixture::MoveTo(gif(), at, step.held);
  }

  // Unlike Take, this does not check who receives the click; the tests move onto the same control
  // first, which does.
  void Click(const char* control) { fixture::ClickAt(gif(), fixture::PlaceOn(gif(), Named(control)).center()); }
  void MoveOnto(const char* control) { ASSERT_NO_FATAL_FAILURE(Take({control})); }

  // Visible() is the control's own flag and stays true while its container is hidden, so an
  // outline on a closed panel still counts as shown.
  std::set<std::string> OutlinesShown() {
    std::set<std::string> shown;
    for (const char* name : kOutlines) {
      if (Named(name).Visible()) shown.insert(name);
    }
    return shown;
  }

  // Yellow pixels that the window shows where the tip line stands.
  int YellowInTipLine() {
    // The grab paints the window with its child widgets, so a tip line that is hidden or covered
    // leaves no yellow of its own here.
    const QImage shown = gif().grab().toImage();
    const QRect line = fixture::PlaceOn(gif(), *gif().LabTTT);
    int count = 0;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops. The mask drops alpha, and the comparison, 0 or 1, is added to the count; blended
    // edge pixels of the letters do not match.
    for (int y = line.top(); y <= line.bottom(); ++y) {
      for (int x = line.left(); x <= line.right(); ++x) count += (shown.pixel(x, y) & 0xFFFFFFu) == 0xFFFF00u;
    }
    return count;
  }

  Gif& gif() { return driven.gif; }

  fixture::DrivenWindow driven;
};

class Paths : public Hover, public testing::WithParamInterface<Path> {};

// The order matters: `before` runs with both panels closed, then the panel is switched by its flag
// and not by a click, so no click handler can alter the outlines or the tip before `steps` run.
TEST_P(Paths, LeaveTheOutlinesAndTheTipLineAsTheLastMovesSet) {
  const Path& path = GetParam();
  for (const Step& step : path.before) ASSERT_NO_FATAL_FAILURE(Take(step));
  if (std::string(path.panel) == "FraCoul") {
    gif().FraCoul->SetVisible(true);
    gif().Frame3->SetVisible(false);
  } else if (std::string(path.panel) == "Frame4") {
    gif().Frame4->SetVisible(true);
  }
  for (const Step& step : path.steps) ASSERT_NO_FATAL_FAILURE(Take(step));

  EXPECT_EQ(OutlinesShown(), path.outlines);
  EXPECT_EQ(gif().LabTTT->Visible(), path.tipShown);
  EXPECT_EQ(gif().LabTTT->Caption(), QString::fromUtf8(path.tip));
}

// Outlines add up: Ferme shows Shape5, a move on to Image2 adds Shape2, and both stay until the
// pointer reaches the window's own background. That move hides Shape2 to Shape5 and the tip but
// keeps the caption, so after Image4 and kExportBand the set is empty and the caption is still
// kExportTip. The labels become test names, so they may hold letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hover, Paths,
    testing::Values(
        Path{"close_picture_keeps_the_blanks_of_its_tip", {}, "", {{"Ferme"}}, {"Shape5"}, true, " Quitter "},
        Path{"close_picture_straight_onto_the_colour_picture", {}, "", {{"Ferme"}, {"Image2"}}, {"Shape5", "Shape2"},
             true, "Modifier la couleur du fond"},
        Path{"export_picture", {}, "", {{"Image4"}}, {"Shape4"}, true, kExportTip},
        Path{"about_picture", {}, "", {{"Image3"}}, {"Shape3"}, true, "A Propos de Pellimo"},
        Path{"moves_with_a_button_held", {}, "", {{"Image2", {-1, -1}, Qt::LeftButton}, {"Image4", {-1, -1}, Qt::LeftButton}},
             {"Shape2", "Shape4"}, true, kExportTip},
        Path{"band_between_a_picture_and_its_outline", {}, "", {{"Image4"}, {"Gif", kExportBand}}, {}, false, kExportTip},
        Path{"bare_background_with_nothing_shown", {}, "", {{"Gif", kBareSkin}}, {}, false, ""},
        Path{"bare_background_hides_all_four_outlines", {}, "",
             {{"Ferme"}, {"Image2"}, {"Image4"}, {"Image3"}, {"Gif", kBareSkin, Qt::LeftButton}}, {}, false,
             "A Propos de Pellimo"},
        Path{"source_panel_background", {}, "", {{"Ferme"}, {"Frame1", kSourcePanelBackground}}, {"Shape5"}, true,
             kSourceTip},
        Path{"folder_list", {}, "", {{"Image3"}, {"dirSource"}}, {"Shape3"}, true, kSourceTip},
        Path{"file_list", {}, "", {{"filSource"}}, {}, true, kSourceTip},
        Path{"drive_list_does_nothing", {}, "", {{"Image2"}, {"drvSource"}}, {"Shape2"}, true,
             "Modifier la couleur du fond"},
        Path{"controls_without_a_row_pass_nothing_to_their_container", {}, "",
             {{"Ferme"}, {"Label5(3)"}, {"picCouleur"}, {"imgTmp"}, {"Label5(6)"}, {"Label5(0)"}, {"Label5(1)"},
              {"LabTTT"}, {"Frame3", kStripBackground}},
             {"Shape5"}, true, " Quitter "},
        Path{"back_picture_leaves_the_tip_line", {}, "FraCoul", {{"Image5"}}, {"Shape6"}, false, ""},
        Path{"window_background_keeps_the_back_pictures_outline", {}, "FraCoul", {{"Image5"}, {"Gif", kBareSkin}},
             {"Shape6"}, false, ""},
        Path{"colour_panel_background_hides_its_outline_and_keeps_the_tip", {}, "FraCoul",
             {{"Image4"}, {"Image5"}, {"FraCoul", kColourPanelBackground}}, {"Shape4"}, true, kExportTip},
        Path{"colour_panel_controls_do_nothing", {}, "FraCoul",
             {{"Image5"}, {"HScroll1"}, {"Text1(0)"}, {"Text2"}, {"PicCoul"}, {"Label1(0)"}, {"Label5(7)"},
              {"Label4(3)"}},
             {"Shape6"}, false, ""},
        Path{"about_panel_does_nothing", {{"Ferme"}}, "Frame4",
             {{"Frame4", kAboutPanelBackground}, {"Image6"}, {"Label9"}, {"Label7"}, {"Label12"}},
             {"Shape5"}, true, " Quitter "}),
    [](const testing::TestParamInfo<Path>& info) { return std::string(info.param.what); });

TEST_F(Hover, ATipSetWhileTheStripIsHiddenIsSeenOnceThePanelCloses) {
  MoveOnto("Image2");
  Click("Image2");
  ASSERT_TRUE(gif().FraCoul->isVisible());
  MoveOnto("Image3");
  // The two queries differ on purpose: Visible() reports the tip's own flag, isVisible() also
  // needs its container shown, and the strip is hidden while the colour panel is open.
  EXPECT_TRUE(gif().LabTTT->Visible());
  EXPECT_FALSE(gif().LabTTT->isVisible());
  EXPECT_EQ(YellowInTipLine(), 0);

  // The back picture is under the pointer when it closes the panel: its outline stays.
  MoveOnto("Image5");
  Click("Image5");
  ASSERT_FALSE(gif().FraCoul->isVisible());
  EXPECT_TRUE(gif().LabTTT->isVisible());
  EXPECT_EQ(gif().LabTTT->Caption(), "A Propos de Pellimo");
  EXPECT_GT(YellowInTipLine(), 0);
  EXPECT_TRUE(gif().Shape6->Visible());

  // Reopening the panel brings Shape6 back without any move over Image5, since its own flag was
  // never cleared; the move onto the panel's background is what clears it.
  MoveOnto("Image2");
  Click("Image2");
  EXPECT_TRUE(gif().Shape6->isVisible());
  ASSERT_NO_FATAL_FAILURE(Take({"FraCoul", kColourPanelBackground}));
  EXPECT_FALSE(gif().Shape6->Visible());
}

TEST_F(Hover, TheExportClickHidesTheTipAndTheNextMoveOverItShowsItAgain) {
  MoveOnto("Image4");
  ASSERT_TRUE(gif().LabTTT->isVisible());
  Click("Image4");
  EXPECT_FALSE(gif().LabTTT->Visible());
  EXPECT_EQ(gif().LabTTT->Caption(), QString::fromUtf8(kExportTip));
  EXPECT_TRUE(gif().Shape4->Visible());
  // The pointer goes to the same centre as before the click, so the tip must return on any move
  // over the picture, not just on entering it. The caption survived the click, so showing the line
  // is enough.
  MoveOnto("Image4");
  EXPECT_TRUE(gif().LabTTT->isVisible());
  EXPECT_GT(YellowInTipLine(), 0);
}

}  // namespace
