// The background colour panel, driven by clicks, keys and drags at the
// controls' places, and the background that the export then paints.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "Colour.h"
#include "DrivenWindow.h"
#include "Folders.h"
#include "GifFixture.h"
#include "OutputNames.h"
#include "PixelAssertions.h"
#include "Pointer.h"

namespace {

using fixture::SamePixels;

// Red is the lowest byte of a Colour, then green, then blue: 1, 2, 3 gives 1 + 2 * 256 + 3 * 65536
// = 197121.
struct Composed {
  int red, green, blue;
  platform::Colour colour;
};

TEST(ColourArithmetic, ComposesTheColourAndTakesThePartsBackOut) {
  const Composed table[] = {
      {0, 0, 0, 0u}, {255, 0, 0, 255u}, {0, 0, 255, 16711680u}, {1, 2, 3, 197121u}, {255, 255, 255, 16777215u},
  };
  for (const Composed& row : table) {
    EXPECT_EQ(platform::MakeColour(row.red, row.green, row.blue), row.colour);
    const platform::ColourParts parts = platform::PartsOf(row.colour);
    EXPECT_EQ(parts.red, row.red) << row.colour;
    EXPECT_EQ(parts.green, row.green) << row.colour;
    EXPECT_EQ(parts.blue, row.blue) << row.colour;
  }
}

// Gives each test a window of its own and the means to work it as a user does. The sliders hold
// the colour; the number boxes and the two colour pictures show it, and the tests check when they
// follow the sliders and when they do not.
class ColourPanel : public testing::Test {
 protected:
  void SetUp() override {
    // The working directory belongs to the whole process, so it is noted before the window starts
    // and put back in TearDown once the window is gone.
    startFolder_ = std::filesystem::current_path();
    ASSERT_TRUE(root_.isValid());
    Restart();
  }
  void TearDown() override {
    driven_.reset();
    std::filesystem::current_path(startFolder_);
  }

  // A new run of the program: a new window, started and shown.
  void Restart() {
    // The old window goes first. Assigning alone would build the new window while the old one
    // still existed.
    driven_.reset();
    driven_ = std::make_unique<fixture::DrivenWindow>();
    ASSERT_NO_FATAL_FAILURE(driven_->Start());
  }

  Gif& gif() { return driven_->gif; }

  platform::Control& Named(const std::string& name) {
    platform::Control* control = gif().ControlNamed(name);
    // Throws because an ASSERT cannot be used in a function that returns a value. The test runner
    // reports the exception as a failure of the test.
    if (control == nullptr) throw std::out_of_range("no control " + name);
    return *control;
  }

  void Click(const std::string& control) {
    // The click goes to the window at the middle of the control's place, not to the control
    // object.
    fixture::ClickAt(gif(), fixture::PlaceOn(gif(), Named(control)).center());
  }

  // The slider wraps a real QScrollBar, which is what takes the keys and the mouse.
  static QScrollBar* BarOf(platform::HScrollBar* slider) { return slider->findChild<QScrollBar*>(); }

  // A click on a part of a slider, at its place on the window.
  void ClickOn(platform::HScrollBar* slider, QStyle::SubControl part) {
    QScrollBar* bar = BarOf(slider);
    const QPoint at = bar->mapTo(&gif(), fixture::ScrollBarPart(bar, part).center());
    // Fails if the panel is hidden or something covers the bar, so that the click cannot land
    // elsewhere unnoticed.
    ASSERT_EQ(fixture::WidgetAt(gif(), at), bar);
    fixture::ClickAt(gif(), at);
  }

  // Moves a slider to `value` with the keys Home, End and the right arrow.
  static void KeyTo(platform::HScrollBar* slider, int value) {
    // End stands in for 255 presses. Other values count up from Home, so 3 is Home and three
    // presses, whatever the slider held before. Each press moves the slider for real, so the
    // display is updated at every step on the way.
    if (value == 255) {
      QTest::keyClick(BarOf(slider), Qt::Key_End);
      return;
    }
    QTest::keyClick(BarOf(slider), Qt::Key_Home);
    for (int step = 0; step < value; ++step) QTest::keyClick(BarOf(slider), Qt::Key_Right);
  }

  // Replaces what a box shows by typing, as a user selects all and types.
  static void TypeInto(platform::TextBox* box, const QString& text) {
    // The first typed character replaces the selection, so an empty text would leave the old
    // contents in place.
    QLineEdit* edit = box->findChild<QLineEdit*>();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }

  // What the window shows in the middle of a control.
  QRgb ShownIn(const platform::Control& control) {
    // The whole window is drawn, so what is read is what a user sees. The mask drops the alpha
    // byte and leaves 0xRRGGBB, the opposite byte order to a Colour: pure blue is 0x0000FF here
    // and 16711680 there.
    return gif().grab().toImage().pixel(fixture::PlaceOn(gif(), control).center()) & 0xFFFFFFu;
  }

  // In the order red, green, blue, then the composed colour.
  std::vector<QString> Numbers() {
    return {gif().Text1[0]->Text(), gif().Text1[1]->Text(), gif().Text1[2]->Text(), gif().Text2->Text()};
  }

  QTemporaryDir root_;
  std::filesystem::path startFolder_;
  std::unique_ptr<fixture::DrivenWindow> driven_;
};

TEST_F(ColourPanel, ShowsTheComposedColourAndItsNumbersInPlainDigits) {
  // The boxes are empty at the start although the sliders stand at 255; opening the panel fills
  // them.
  ASSERT_EQ(Numbers(), (std::vector<QString>{"", "", "", ""}));
  Click("Image2");
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "255", "255", "16777215"}));
  EXPECT_EQ(ShownIn(*gif().PicCoul), 0xFFFFFFu);

  struct Row {
    int red, green, blue;
    std::vector<QString> numbers;
    QRgb shown;
  };
  const Row rows[] = {
      {0, 0, 0, {"0", "0", "0", "0"}, 0x000000},
      {255, 0, 0, {"255", "0", "0", "255"}, 0xFF0000},
      {0, 0, 255, {"0", "0", "255", "16711680"}, 0x0000FF},
      {1, 2, 3, {"1", "2", "3", "197121"}, 0x010203},
      {255, 255, 255, {"255", "255", "255", "16777215"}, 0xFFFFFF},
  };
  // The rows share one window, and each sets all three sliders, so none depends on the row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.numbers.back().toStdString());
    KeyTo(gif().HScroll1, row.red);
    KeyTo(gif().HScroll2, row.green);
    KeyTo(gif().HScroll3, row.blue);
    EXPECT_EQ(Numbers(), row.numbers);
    EXPECT_EQ(ShownIn(*gif().PicCoul), row.shown);
    EXPECT_EQ(ShownIn(*gif().picCouleur), row.shown);
  }
}

TEST_F(ColourPanel, AnArrowClickMovesOneAndATrackClickTenEachUpdatingAtOnce) {
  // All three sliders start at 255. One step less green takes 256 off the composed number,
  // 16777215 to 16776959, and the page of ten after it takes off 2560.
  Click("Image2");
  ClickOn(gif().HScroll2, QStyle::SC_ScrollBarSubLine);
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "254", "255", "16776959"}));
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xFFFEFFu);

  ClickOn(gif().HScroll2, QStyle::SC_ScrollBarSubPage);
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "244", "255", "16774399"}));
  EXPECT_EQ(ShownIn(*gif().PicCoul), 0xFFF4FFu);
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xFFF4FFu);
}

// While the thumb is held, the bar's sliderPosition moves but its value does not, and numbers and
// picture follow the value.
TEST_F(ColourPanel, ADraggedThumbChangesNothingUntilItIsLetGo) {
  Click("Image2");
  QScrollBar* bar = BarOf(gif().HScroll3);
  const QPoint thumb = fixture::ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  fixture::SendMouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  fixture::SendMouse(bar, QEvent::MouseMove, thumb - QPoint(40, 0), Qt::LeftButton);
  EXPECT_LT(bar->sliderPosition(), 255);
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "255", "255", "16777215"}));
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xFFFFFFu);

  fixture::SendMouse(bar, QEvent::MouseButtonRelease, thumb - QPoint(40, 0), Qt::NoButton);
  // The value reached depends on the width of the bar, so it is read back instead of being fixed.
  // Red and green at 255 make up the 65535.
  const int blue = gif().HScroll3->Value();
  ASSERT_LT(blue, 255);
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "255", QString::number(blue), QString::number(65535 + 65536 * blue)}));
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xFFFF00u | static_cast<QRgb>(blue));
}

// Image2 shows FraCoul in place of Frame3 and back again. The "abc" typed in between shows that
// closing rewrites the numbers too, since the slider's 255 returns.
TEST_F(ColourPanel, TheColourPictureOpensAndClosesThePanelUpdatingBothTimes) {
  ASSERT_FALSE(gif().FraCoul->isVisible());
  ASSERT_TRUE(gif().Frame3->isVisible());
  Click("Image2");
  EXPECT_TRUE(gif().FraCoul->isVisible());
  EXPECT_FALSE(gif().Frame3->isVisible());
  EXPECT_EQ(Numbers(), (std::vector<QString>{"255", "255", "255", "16777215"}));

  TypeInto(gif().Text1[0], "abc");
  ASSERT_EQ(gif().Text1[0]->Text(), "abc");
  Click("Image2");
  EXPECT_FALSE(gif().FraCoul->isVisible());
  EXPECT_TRUE(gif().Frame3->isVisible());
  EXPECT_EQ(gif().Text1[0]->Text(), "255");
}

// Image5 closes without rewriting: the typed 7 stays in the green box while the picture still has
// green at 255. Only the slider click counts, which takes red to 245, or 0xF5.
TEST_F(ColourPanel, TheBackPictureClosesThePanelAndChangesNeitherColourNorNumbers) {
  Click("Image2");
  ClickOn(gif().HScroll1, QStyle::SC_ScrollBarSubPage);
  TypeInto(gif().Text1[1], "7");
  Click("Image5");
  EXPECT_FALSE(gif().FraCoul->isVisible());
  EXPECT_TRUE(gif().Frame3->isVisible());
  EXPECT_EQ(Numbers(), (std::vector<QString>{"245", "7", "255", "16777205"}));
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xF5FFFFu);
}

// Frame 0 is transparent all over; frame 1, half as wide, is opaque: the
// background fills frame 0's bitmap and the strip outside frame 1.
fixture::GifSpec OverTheBackground() {
  fixture::GifSpec spec{.screenWidth = 4, .screenHeight = 3, .globalPalette = fixture::TestPalette(4)};
  // Index 1 is both the colour that fills the frame and the transparent one, so no pixel of it is
  // painted.
  fixture::FrameSpec clear = fixture::SolidFrame(0, 0, 4, 3, 1);
  clear.transparentIndex = 1;
  spec.frames = {clear, fixture::SolidFrame(0, 0, 2, 2, 2)};
  return spec;
}

// Adds a GIF on disk and an output folder, and compares the exported bitmaps with pictures painted
// from the same specification.
class ColourOfTheExport : public ColourPanel {
 protected:
  void SetUp() override {
    // The base comes first, as it checks the temporary folder used below. The macro stops this
    // SetUp if the base failed.
    ASSERT_NO_FATAL_FAILURE(ColourPanel::SetUp());
    source_ = root_.path().toStdString() + "/source";
    dest_ = root_.path().toStdString() + "/dest";
    std::filesystem::create_directory(source_);
    std::filesystem::create_directory(dest_);
    fixture::WriteFile(fixture::Join(source_, "fond.gif"), fixture::EncodeGif(spec_));
  }

  void ChooseTheGif() { ASSERT_NO_FATAL_FAILURE(driven_->Choose(fixture::Join(source_, "fond.gif"), dest_)); }

  QImage Written(const std::string& name) const {
    // The export puts its bitmaps in a folder named after the GIF, below the chosen one.
    return QImage(QString::fromStdString(fixture::Join(fixture::Join(dest_, "fond"), name)));
  }

  // Takes the colour as 0xRRGGBB, not as a Colour.
  void ExpectBackground(QRgb background) {
    const std::vector<fixture::Rgb>& palette = spec_.globalPalette;
    EXPECT_TRUE(SamePixels(Written(fixture::FrameBitmap("fond", 0)),
                           fixture::ExpectedFrame(spec_.frames[0], palette, background)));
    EXPECT_TRUE(SamePixels(Written(fixture::FrameBitmap("fond", 1)),
                           fixture::ExpectedFrame(spec_.frames[1], palette, background)));
    // Two frames of 4 by 3 side by side make 8 by 3. Frame 1 starts at x = 4 and covers only 2 by
    // 2 of its half, so the background shows around it.
    QImage strip(8, 3, QImage::Format_RGB32);
    strip.fill(0xFF000000u | background);
    // The painter is a temporary that ends with this statement, so the strip is no longer being
    // painted on when it is compared.
    QPainter(&strip).fillRect(4, 0, 2, 2, QColor(palette[2].r, palette[2].g, palette[2].b));
    EXPECT_TRUE(SamePixels(Written(fixture::StripBitmap("fond", 2)), strip));
  }

  const fixture::GifSpec spec_ = OverTheBackground();
  std::string source_;
  std::string dest_;
};

// A page off red gives 0xF5 and a step off blue gives 0xFE. The 12 typed into the red box must
// neither reach the bitmaps nor be overwritten by the export.
TEST_F(ColourOfTheExport, PaintsTheSlidersColourBehindEveryFrameWhateverTheBoxesSay) {
  ChooseTheGif();
  Click("Image2");
  ClickOn(gif().HScroll1, QStyle::SC_ScrollBarSubPage);
  ClickOn(gif().HScroll3, QStyle::SC_ScrollBarSubLine);
  TypeInto(gif().Text1[0], "12");
  Click("Image5");
  Click("Image4");
  EXPECT_TRUE(driven_->failures.empty());
  ExpectBackground(0xF5FFFE);
  EXPECT_EQ(gif().Text1[0]->Text(), "12");
}

TEST_F(ColourOfTheExport, AColourChosenDuringAnExportAppliesToTheNextOne) {
  ChooseTheGif();
  Click("Image2");
  bool changed = false;
  // The hook runs while the export lets events through, and clicks once only, so green falls by a
  // single page to 245.
  platform::SetPumpHook([&] {
    if (!changed) ClickOn(gif().HScroll2, QStyle::SC_ScrollBarSubPage);
    changed = true;
  });
  Click("Image4");
  ASSERT_TRUE(changed);
  EXPECT_EQ(gif().Text1[1]->Text(), "245");
  // The running export keeps the colour it started with, even though the panel already shows the
  // new one.
  ExpectBackground(0xFFFFFF);

  // The hook refers to local variables of this test, so it is removed before the test ends. The
  // second export then uses the colour left by the click.
  platform::SetPumpHook({});
  Click("Image4");
  EXPECT_TRUE(driven_->failures.empty());
  ExpectBackground(0xFFF5FF);
}

TEST_F(ColourOfTheExport, AfterARestartTheColourIsWhiteAgain) {
  Click("Image2");
  ClickOn(gif().HScroll1, QStyle::SC_ScrollBarSubPage);
  // Makes sure that the colour had really changed, or the check after the restart would prove
  // nothing.
  ASSERT_NE(gif().picCouleur->BackColor(), 16777215u);

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(gif().picCouleur->BackColor(), 16777215u);
  EXPECT_EQ(ShownIn(*gif().picCouleur), 0xFFFFFFu);
  ChooseTheGif();
  Click("Image4");
  EXPECT_TRUE(driven_->failures.empty());
  ExpectBackground(0xFFFFFF);
}

// Runs the exporter as a separate process, so the fixture's own window plays no part in the
// bitmaps. The background is given as RRGGBB in hexadecimal.
TEST_F(ColourOfTheExport, TheCommandLineExporterMovesTheSlidersToItsBackground) {
  QProcess exporter;
  exporter.start(PELLIMO_EXPORT_TOOL, {QString::fromStdString(fixture::Join(source_, "fond.gif")),
                                       QString::fromStdString(dest_), "--background", "336699"});
  ASSERT_TRUE(exporter.waitForFinished(30000));
  EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
  ExpectBackground(0x336699);
}

}  // namespace
