/*
 * Turns pictures into window regions and checks the result pixel row by pixel row, then checks the
 * shape and the dragging of the real window. Expected regions are built by hand with Union and
 * compared with what RegionFromPicture returns. The region tests share ScanOf, which also records
 * how many regions were created and were alive, so that leaks show up as a changed count. The drag
 * tests send a press to a shown window and compare its position before and after.
 */
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Controls.h"
#include "Gif.h"
#include "Module1.h"

namespace {

using namespace platform::win32;

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kDarkBlue = 0xFF000088;
constexpr QRgb kGreen = 0xFF00FF00;

// A picture drawn from rows of letters: r red, b dark blue, g green.
QImage Drawn(const std::vector<std::string>& rows) {
  // The first row sets the width, so the list must not be empty and no later row may be shorter
  // than the first.
  QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const char letter = rows[y][x];
      // Letters other than r and b come out green.
      image.setPixel(x, y, letter == 'r' ? kRed : letter == 'b' ? kDarkBlue : kGreen);
    }
  }
  return image;
}

// An auto-sizing picture box holding the image, as the skin's box does.
std::unique_ptr<platform::PictureBox> BoxWith(const QImage& image) {
  auto box = std::make_unique<platform::PictureBox>(nullptr, 1, true);
  box->SetPicture(platform::Picture(image));
  return box;
}

QRegion Union(const std::vector<QRect>& rectangles) {
  QRegion region;
  // Touching or overlapping rectangles merge, so comparing two such regions compares the area
  // covered, not the order or number of the pieces.
  for (const QRect& rectangle : rectangles) region += rectangle;
  return region;
}

// Left edge of row y of the skin's outline; the row runs to 478 - L.
int SkinLeft(int y) {
  // The table holds rows 2 to 25, hence the index y - 2. The bottom mirrors the top: row 372
  // becomes 374 - 372 = 2 and gets 26. Rows outside 2 to 372 would index before the table.
  static const int top[] = {26, 22, 20, 18, 16, 14, 13, 12, 11, 10, 9, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 3, 3};
  if (y >= 349) y = 374 - y;
  return y <= 25 ? top[y - 2] : 2;
}

QRegion SkinOutline() {
  std::vector<QRect> rows;
  // A QRect made from two points includes both corners, so the right one is 477 - L. Row 2 runs
  // from 26 to 451, which is 426 pixels or 478 - 2 * 26.
  for (int y = 2; y <= 372; ++y) rows.emplace_back(QPoint(SkinLeft(y), y), QPoint(477 - SkinLeft(y), y));
  return Union(rows);
}

QImage Skin() { return QImage(":/pictures/skin.bmp"); }

struct Scan {
  QRegion region;
  RegionCounts counts;
  int liveAfter;
  int liveBefore;
};

// Scans the box and takes the result back out of the handle table.
Scan ScanOf(platform::PictureBox& box) {
  Scan scan;
  // Regions that were already alive are counted first, so the tests can compare differences and
  // don't depend on what ran before.
  scan.liveBefore = LiveRegionCount();
  ResetRegionCounts();
  const RegionHandle handle = RegionFromPicture(box);
  scan.counts = RegionCountsSinceReset();
  scan.liveAfter = LiveRegionCount();
  // The region has to be read out before its handle is deleted. A scan that finds nothing passes
  // through here too, and the all_key case expects an empty region from it.
  scan.region = RegionOf(handle);
  if (handle != 0) DeleteObject(handle);
  return scan;
}

TEST(RegionFromPicture, SkinGivesOneRectanglePerRowOfItsOutlineHoldingAtMostTwoRegions) {
  auto box = BoxWith(Skin());
  // The numbers in SkinLeft hold for a picture of exactly 478 by 376, so another size ends the
  // test here.
  ASSERT_EQ(box->GetCanvas().Width(), 478);
  ASSERT_EQ(box->GetCanvas().Height(), 376);

  const Scan scan = ScanOf(*box);
  // Rows 2 to 372 hold one run each: 372 - 2 + 1 = 371.
  EXPECT_EQ(scan.counts.created, 371);
  // Two leaves room for the region being built up and the one rectangle being added to it; keeping
  // a region per row until the end would fail.
  EXPECT_LE(scan.counts.mostAlive - scan.liveBefore, 2);
  EXPECT_EQ(scan.liveAfter, scan.liveBefore + 1);
  for (int y = 0; y < 376; ++y) {
    // Comparing row by row names the row that differs; the whole comparison after the loop also
    // catches area outside the picture.
    const QRegion row = scan.region.intersected(QRect(0, y, 478, 1));
    const QRegion expected = (y < 2 || y > 372) ? QRegion() : QRegion(SkinLeft(y), y, 478 - 2 * SkinLeft(y), 1);
    EXPECT_EQ(row, expected) << "row " << y;
  }
  EXPECT_EQ(scan.region, SkinOutline());
}

struct Case {
  const char* name;
  std::vector<std::string> rows;
  std::vector<QRect> rectangles;  // one per run, in the order of the scan
};

// GoogleTest finds this overload through the argument's type and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

class Runs : public testing::TestWithParam<Case> {};

TEST_P(Runs, GiveOneRectanglePerRunOfPixelsUnlikePixelZeroZero) {
  const Case& test = GetParam();
  auto box = BoxWith(Drawn(test.rows));

  const Scan scan = ScanOf(*box);
  EXPECT_EQ(scan.counts.created, static_cast<int>(test.rectangles.size()));
  EXPECT_LE(scan.counts.mostAlive - scan.liveBefore, 2);
  EXPECT_EQ(scan.region, Union(test.rectangles));
  // An empty result must leave no region behind; otherwise just the returned one stays alive.
  EXPECT_EQ(scan.liveAfter, scan.liveBefore + (test.rectangles.empty() ? 0 : 1));
}

// The colour of pixel (0, 0) is the key that gets cut out. In the hole case, row 2 is "rbrbr", so
// it gives two runs of width 1, at columns 1 and 3. In the last case the key is blue, so the red
// and green pixels form the shape.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Runs,
    testing::Values(
        Case{"all_key", {"rrrr", "rrrr"}, {}},
        Case{"key_pixel_inside_makes_a_hole",
             {"rrrrr", "rbbbr", "rbrbr", "rbbbr"},
             {QRect(1, 1, 3, 1), QRect(1, 2, 1, 1), QRect(3, 2, 1, 1), QRect(1, 3, 3, 1)}},
        Case{"run_reaching_the_last_column_ends_at_the_width",
             {"rbb", "bbr", "rrg"},
             {QRect(1, 0, 2, 1), QRect(0, 1, 2, 1), QRect(2, 2, 1, 1)}},
        Case{"any_other_colour_belongs_to_the_window", {"rgbr"}, {QRect(1, 0, 2, 1)}},
        Case{"pixel_zero_zero_inside_the_shape_is_cut_with_its_colour",
             {"bbrb", "rbgb"},
             {QRect(2, 0, 1, 1), QRect(0, 1, 1, 1), QRect(2, 1, 1, 1)}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RegionFromPicture, BoxWithoutAreaGivesNoRegion) {
  for (const QSize size : {QSize(0, 5), QSize(5, 0)}) {
    platform::PictureBox box(nullptr, 1, false);
    box.GetCanvas().SetWidth(size.width());
    box.GetCanvas().SetHeight(size.height());
    const int liveBefore = LiveRegionCount();
    EXPECT_EQ(RegionFromPicture(box), 0) << size.width() << " x " << size.height();
    EXPECT_EQ(LiveRegionCount(), liveBefore);
  }
}

TEST(ShapeWindow, GivesTheWindowTheSkinsOutlineAndHandsItTheRegion) {
  Gif window;
  // Counted after the window exists, so regions made by its construction don't matter.
  const int liveBefore = LiveRegionCount();
  window.ShapeWindow();
  EXPECT_EQ(window.mask(), SkinOutline());
  // An unchanged count means that the handle made for the shape no longer stands in the table once
  // the window has the region.
  EXPECT_EQ(LiveRegionCount(), liveBefore);
}

TEST(ShapeWindow, AllKeySkinLeavesTheWindowItsFullRectangle) {
  Gif window;
  // A new window has an empty mask anyway. Setting one first makes the empty mask at the end proof
  // that ShapeWindow removed it.
  SetWindowRgn(&window, CreateRectRgn(0, 0, 10, 10), true);
  ASSERT_FALSE(window.mask().isEmpty());

  window.Picture1->SetPicture(platform::Picture(Drawn({"rrr", "rrr"})));
  window.ShapeWindow();
  EXPECT_TRUE(window.mask().isEmpty());
}

// A press on the shown window; the pointer's move and release arrive while
// the press is handled, as they do during a move.
void PressMoveRelease(QWindow* window, Qt::MouseButton button, QPoint at, QPoint by) {
  QCursor::setPos(window->mapToGlobal(at));
  // The target is kept in screen coordinates because the window may move under the pointer; the
  // timer maps it back to window coordinates when it fires.
  const QPoint target = window->mapToGlobal(at + by);
  QTimer::singleShot(0, window, [=] {
    QTest::mouseMove(window, window->mapFromGlobal(target));
    QTest::mouseRelease(window, button, {}, window->mapFromGlobal(target));
  });
  QTest::mousePress(window, button, {}, at);
  // If handling the press ran no event loop, the timer is still pending and fires here, so the
  // button is released in either case.
  QCoreApplication::processEvents();
}

struct Press {
  const char* name;
  QPoint at;
  Qt::MouseButton button;
  bool moves;
  bool aboutPanelShown = false;
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

class Drag : public testing::TestWithParam<Press> {};

TEST_P(Drag, MovesTheWindowWithThePointerOnlyFromItsBareBackground) {
  const Press& press = GetParam();
  Gif window;
  window.Form_Load();
  window.Frame4->SetVisible(press.aboutPanelShown);
  window.move(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Read once the window is on screen, since the window system may have placed it somewhere other
  // than the requested spot.
  const QPoint start = window.pos();

  PressMoveRelease(window.windowHandle(), press.button, press.at, QPoint(60, 40));
  // A window that starts at (100, 100) has to end at (160, 140) when the press moves it.
  EXPECT_EQ(window.pos(), press.moves ? start + QPoint(60, 40) : start);
  // A button still held would carry over into the next case.
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

// The point (270, 30) moves the window while the about panel is hidden and doesn't while it is
// shown. The last case shows that the panel blocks dragging just where it lies.
INSTANTIATE_TEST_SUITE_P(
    Presses, Drag,
    testing::Values(Press{"left_on_background", QPoint(270, 30), Qt::LeftButton, true},
                    Press{"right_on_background", QPoint(270, 30), Qt::RightButton, true},
                    Press{"middle_on_background", QPoint(270, 30), Qt::MiddleButton, true},
                    Press{"left_on_an_outline", QPoint(297, 160), Qt::LeftButton, true},
                    Press{"left_on_a_label", QPoint(320, 62), Qt::LeftButton, false},
                    Press{"left_on_an_image", QPoint(430, 170), Qt::LeftButton, false},
                    Press{"left_on_the_about_panel", QPoint(270, 30), Qt::LeftButton, false, true},
                    Press{"left_on_the_about_panels_outline", QPoint(280, 201), Qt::LeftButton, false, true},
                    Press{"left_beside_the_about_panel", QPoint(468, 200), Qt::LeftButton, true, true}),
    [](const testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

}  // namespace
