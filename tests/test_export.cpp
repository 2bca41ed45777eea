/*
 * Drives the export window through its click handler on GIFs written into a temporary source
 * folder, then compares the bitmaps on disk and the on-screen composite, pixel by pixel, with
 * images computed here. The expected side comes from a GifSpec, which gives the pixels, and a
 * hand-written Strip, which gives the places, so an error in the program's own layout arithmetic
 * cannot hide in the expectation. The file must be chosen before the click, and the window keeps
 * that choice. Several tests therefore rewrite the GIF or clear an obstacle and simply click
 * again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Colour.h"
#include "DrivenWindow.h"
#include "ExportFolders.h"
#include "FileServices.h"
#include "GifFixture.h"
#include "GifLayout.h"
#include "OutputNames.h"
#include "PixelAssertions.h"

namespace {

using fixture::SamePixels;

// Holds no alpha. ExpectedStrip and Choose each OR in 0xFF000000, so the window and the expected
// image get the same opaque colour, here 0xFFFF0000.
const QRgb kRed = 0xFF0000;

// Where the strip shows each frame, spelled out for each test GIF: the strip's
// size, and for frame k the corner where it is painted and the right edge of
// its cell, past which it is cut off.
struct Cell {
  // All three are counted from the strip's left or top edge, not from the cell's own corner.
  int x, y, right;
};
struct Strip {
  int width, height;
  std::vector<Cell> cells;
};

// The strip as it should come out: the background, each frame's pixels at its
// cell's place.
QImage ExpectedStrip(const fixture::GifSpec& spec, const Strip& layout, QRgb background) {
  QImage strip(layout.width, layout.height, QImage::Format_RGB32);
  // A new QImage has undefined contents, so the fill must come before any painting. It also sets
  // what shows beside frames smaller than their cell.
  strip.fill(0xFF000000u | background);
  QPainter painter(&strip);
  for (std::size_t k = 0; k < spec.frames.size(); ++k) {
    // Throws if the layout lists fewer cells than the GIF has frames, so a mismatched pair stops
    // the test.
    const Cell& cell = layout.cells.at(k);
    // Each call replaces the previous clip, and only its right edge matters, as nothing is painted
    // left of cell.x. In kMixedStrip, frame 1 starts at 12 and is 10 wide, so it would end at 22.
    // The clip at 20 drops columns 20 and 21. Without it column 20 would keep frame 1's pixels,
    // since frame 2 starts only at 21.
    painter.setClipRect(0, 0, cell.right, layout.height);
    painter.drawImage(cell.x, cell.y, fixture::ExpectedFrame(spec.frames[k], spec.globalPalette, background));
  }
  return strip;
}

// Works on a copy, so the frame passed in keeps its own transparency setting.
fixture::FrameSpec WithTransparency(fixture::FrameSpec frame, int index) {
  frame.transparentIndex = index;
  return frame;
}

// Four frames, the first Graphic Control Extension right after the colour
// table: offsets, a transparent index, a local colour table, interlace, and
// frames smaller than the largest, one reaching past its cell.
fixture::GifSpec MixedFrames() {
  fixture::GifSpec spec{.screenWidth = 14, .screenHeight = 10, .globalPalette = fixture::TestPalette(4)};
  fixture::FrameSpec local = fixture::PatternFrame(2, 3, 10, 7, 2, 8);
  // Eight colours, to match the pattern's eight indexes. The global table has four and could not
  // colour this frame.
  local.localPalette = fixture::TestPalette(8, 3);
  fixture::FrameSpec interlaced = WithTransparency(fixture::PatternFrame(1, 0, 6, 9, 3, 4), 0);
  interlaced.interlaced = true;
  // The order must match the cells of kMixedStrip. Cell k starts at 10 * k and every frame after
  // the first adds its own left offset: 10 + 2 = 12, 20 + 1 = 21, 30 + 4 = 34. Frame 1 also runs
  // from row 3 to row 9, so its last row falls below the 9-row strip.
  spec.frames = {WithTransparency(fixture::PatternFrame(0, 0, 8, 6, 1, 4), 3), local, interlaced,
                 fixture::SolidFrame(4, 4, 3, 2, 1)};
  return spec;
}
// Cells 10 wide (the widest frame) in a strip 9 high (the tallest); frame 0
// at its cell's corner, the others at their offsets; frame 1, 10 wide at left
// 2, is cut off 2 columns short.
const Strip kMixedStrip = {40, 9, {{0, 0, 10}, {12, 3, 20}, {21, 0, 30}, {34, 4, 40}}};

// Two 5 x 2 frames; the LZW codes of the first hold the bytes 00 21 F9.
fixture::GifSpec FramesWithAMarkerInsideTheImageData() {
  fixture::GifSpec spec{.screenWidth = 5, .screenHeight = 2, .globalPalette = fixture::TestPalette(256)};
  fixture::FrameSpec first = fixture::SolidFrame(0, 0, 5, 2, 0);
  // Only the indexes change; position and size stay those of the solid frame. The marker arises
  // from the LZW coding of these indexes, so it depends on the code size of 8 that BytesOf uses.
  first.indices = fixture::kIndexesCodingAMarker;
  spec.frames = {first, fixture::SolidFrame(0, 0, 5, 2, 7)};
  return spec;
}
// Builds the file block by block, with a fixed code size. It ignores a frame's transparent index,
// local palette and interlacing, so it suits only specs that use none of them.
std::string BytesOf(const fixture::GifSpec& spec) {
  fixture::GifBytes gif;
  gif.header().screen(spec.screenWidth, spec.screenHeight, 8).palette(spec.globalPalette);
  for (const fixture::FrameSpec& frame : spec.frames) {
    gif.gce(-1, 10).image(frame.left, frame.top, frame.width, frame.height, -1, false).lzw(8, frame.indices);
  }
  gif.trailer();
  return gif.bytes();
}

// Overlapping matches count too, because each search resumes one byte after the last match began:
// "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::string& bytes, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++count;
  return count;
}

class Export : public fixture::ExportWindow {
 protected:
  // Chooses the file in the GIF's folder, with the destination, as a click in
  // the file list records it, without the preview.
  void Choose(const std::string& fileName, QRgb background = kRed) {
    window_->Choose(source_ + "/" + fileName, dest_);
    // Set on each call, so a test that names no colour gets red even when an earlier choice used
    // another.
    window_->gif.picCouleur->SetBackColor(platform::FromQRgb(0xFF000000u | background));
  }

  // The file is written before it is chosen, and replaces one of the same name from an earlier
  // round.
  void ExportFile(const std::string& fileName, const std::string& bytes, QRgb background = kRed) {
    fixture::WriteFile(source_ + "/" + fileName, bytes);
    Choose(fileName, background);
    window_->gif.Image4_Click();
  }

  std::string Output(const std::string& name) const { return dest_ + "/" + name; }
  // A missing or unreadable file gives a null image, not an error, so it is up to the caller's
  // comparison to notice.
  QImage Bitmap(const std::string& path) const { return QImage(QString::fromStdString(path)); }

  // Reads only the bitmaps it expects. Surplus files go unnoticed here, which is why tests also
  // check the folder's entries.
  void ExpectFramesAndStrip(const fixture::GifSpec& spec, const Strip& layout, const std::string& base,
                            QRgb background) {
    const std::string folder = Output(base);
    for (std::size_t k = 0; k < spec.frames.size(); ++k) {
      const std::string name = folder + "/" + fixture::FrameBitmap(base, static_cast<int>(k));
      // A frame's own bitmap is compared at full size, even where the strip cuts it: frame 1 of
      // MixedFrames is 10 wide here and 8 in the strip.
      EXPECT_TRUE(SamePixels(Bitmap(name), fixture::ExpectedFrame(spec.frames[k], spec.globalPalette, background))) << name;
    }
    // The frame count is part of the name, as in "anim (4vues).bmp", so a wrong count shows up as
    // a missing strip.
    const std::string strip = folder + "/" + fixture::StripBitmap(base, static_cast<int>(spec.frames.size()));
    EXPECT_TRUE(SamePixels(Bitmap(strip), ExpectedStrip(spec, layout, background))) << strip;
  }

};

TEST_F(Export, WritesEveryFrameAndTheStripAndOpensTheFolder) {
  const fixture::GifSpec spec = MixedFrames();
  const std::string gif = fixture::EncodeGif(spec);
  // Guards the test's premise: if the encoder put anything between the table and the extension,
  // the rest would pass without covering that case.
  ASSERT_TRUE(fixture::ExtensionRightAfterTheTable(gif, fixture::kFourColourTableEnd));
  // Shown first, so that finding it hidden at the end proves the click did it.
  window_->gif.LabTTT->SetVisible(true);

  ExportFile("anim.gif", gif);

  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(window_->failures.empty()) << window_->failures.front();
  EXPECT_EQ(Entries(Output("anim")),
            (QStringList{"anim (4vues).bmp", "anim 000.bmp", "anim 001.bmp", "anim 002.bmp", "anim 003.bmp"}));
  ExpectFramesAndStrip(spec, kMixedStrip, "anim", kRed);
  EXPECT_TRUE(SamePixels(window_->gif.Image1->GetPicture().Image(), ExpectedStrip(spec, kMixedStrip, kRed)));

  // Fatal on purpose, as the lines below index the first request.
  ASSERT_EQ(window_->shellRequests.size(), 1u);
  EXPECT_EQ(window_->shellRequests[0].verb, "open");
  EXPECT_EQ(window_->shellRequests[0].file, Output("anim"));
  EXPECT_EQ(window_->shellRequests[0].parameters, "");
  EXPECT_EQ(window_->shellRequests[0].showCommand, 1);

  EXPECT_FALSE(window_->gif.LabTTT->Visible());
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  EXPECT_EQ(Entries(source_), QStringList{"anim.gif"});
  EXPECT_FALSE(std::filesystem::exists(platform::ScratchFolder() + "/tmp.gif"));
}

TEST_F(Export, BackgroundColourShowsThroughTransparentPixels) {
  const fixture::GifSpec spec = MixedFrames();
  ExportFile("anim.gif", fixture::EncodeGif(spec), 0x20A0F0);
  EXPECT_TRUE(window_->failures.empty());
  ExpectFramesAndStrip(spec, kMixedStrip, "anim", 0x20A0F0);
}

TEST_F(Export, SingleFrameGivesFrame000AndOneView) {
  fixture::GifSpec spec{.screenWidth = 10, .screenHeight = 8, .globalPalette = fixture::TestPalette(4)};
  // Frame 0 sits at the corner of its cell, whatever its image descriptor says.
  spec.frames = {fixture::PatternFrame(3, 2, 5, 4, 1, 4)};
  // The image descriptor says (3, 2), but the expected strip is just 5 x 4 with the frame at (0,
  // 0). Only later frames are shifted by their offsets.
  ExportFile("one.gif", fixture::EncodeGif(spec));
  EXPECT_TRUE(window_->failures.empty());
  EXPECT_EQ(Entries(Output("one")), (QStringList{"one (1vues).bmp", "one 000.bmp"}));
  ExpectFramesAndStrip(spec, {5, 4, {{0, 0, 5}}}, "one", kRed);
}

TEST_F(Export, MarkerBytesInsideImageDataDoNotSplitAFrame) {
  const fixture::GifSpec spec = FramesWithAMarkerInsideTheImageData();
  const std::string gif = BytesOf(spec);
  // The explicit length is needed because the pattern begins with a NUL, which would otherwise end
  // it at once. The extension before frame 0 follows the colour table, not a block terminator, so
  // it adds no match.
  ASSERT_EQ(Occurrences(gif, std::string_view("\x00\x21\xF9", 3)), 2u);  // one in the data, one before frame 1
  ExportFile("lzw.gif", gif);
  EXPECT_TRUE(window_->failures.empty()) << window_->failures.front();
  EXPECT_EQ(Entries(Output("lzw")), (QStringList{"lzw (2vues).bmp", "lzw 000.bmp", "lzw 001.bmp"}));
  ExpectFramesAndStrip(spec, {10, 2, {{0, 0, 5}, {5, 0, 10}}}, "lzw", kRed);
}

TEST_F(Export, ClickWithoutAChosenFileOnlyHidesTheTip) {
  fixture::WriteFile(source_ + "/anim.gif", fixture::EncodeGif(MixedFrames()));
  // Both folders are set, so the missing file choice is the only thing that can stop the export.
  window_->gif.dirDest->SetPath(dest_);
  window_->gif.dirSource->SetPath(source_);
  window_->gif.LabTTT->SetVisible(true);
  window_->gif.Image4_Click();
  EXPECT_FALSE(window_->gif.LabTTT->Visible());
  EXPECT_TRUE(window_->failures.empty());
  EXPECT_TRUE(window_->shellRequests.empty());
  EXPECT_TRUE(Entries(dest_).isEmpty());
  EXPECT_EQ(window_->gif.Fi4, "");
}

TEST_F(Export, ExistingOutputFolderIsKept) {
  std::filesystem::create_directory(Output("anim"));
  fixture::WriteFile(Output("anim/notes.txt"), "mes notes");
  const fixture::GifSpec spec = MixedFrames();
  ExportFile("anim.gif", fixture::EncodeGif(spec));
  EXPECT_TRUE(window_->failures.empty());
  EXPECT_EQ(fixture::ReadFile(Output("anim/notes.txt")), "mes notes");
  // Four frames, the strip and notes.txt.
  EXPECT_EQ(Entries(Output("anim")).size(), 6);
  ExpectFramesAndStrip(spec, kMixedStrip, "anim", kRed);
}

TEST_F(Export, PlainFileWhereTheOutputFolderGoesIsReportedAndTheProgramGoesOn) {
  fixture::WriteFile(Output("anim"), "not a folder");
  const fixture::GifSpec spec = MixedFrames();
  ExportFile("anim.gif", fixture::EncodeGif(spec));

  ASSERT_EQ(window_->failures.size(), 1u);
  // The failure surfaces at the first bitmap, not at the folder, so the message names "anim
  // 000.bmp" below the plain file.
  EXPECT_NE(window_->failures[0].find(Output("anim") + "/anim 000.bmp"), std::string::npos) << window_->failures[0];
  EXPECT_EQ(fixture::ReadFile(Output("anim")), "not a folder");
  EXPECT_TRUE(window_->shellRequests.empty());
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  EXPECT_EQ(Entries(dest_), QStringList{"anim"});

  std::filesystem::remove(Output("anim"));
  // No new choice is made. The failure list is not cleared either, so a size of 1 below means that
  // this second click added no message.
  window_->gif.Image4_Click();
  EXPECT_EQ(window_->failures.size(), 1u);
  EXPECT_EQ(window_->shellRequests.size(), 1u);
  ExpectFramesAndStrip(spec, kMixedStrip, "anim", kRed);
}

// Frame 1's Graphic Control Extension is followed at once by another one, so
// its chunk is too short to hold an image position.
std::string FrameWithoutRoomForItsPosition() {
  fixture::GifBytes gif;
  gif.header().screen(2, 2, 1).palette(fixture::TestPalette(2));
  // A code size of 2 is the smallest GIF allows, even for a two-colour table.
  gif.gce(-1, 10).image(0, 0, 2, 2, -1, false).lzw(2, {0, 1, 1, 0});
  gif.gce(-1, 10).gce(-1, 10).image(0, 0, 2, 2, -1, false).lzw(2, {1, 1, 1, 1});
  gif.trailer();
  return gif.bytes();
}

TEST_F(Export, FailingExportIsReportedAndTheNextOneWorks) {
  // Built inside the test because the second fragment contains the fixture's source folder. Views
  // are numbered from 0, so "la vue 1" is the second frame.
  const std::pair<std::string, std::string> cases[] = {
      {"", "ne contient aucune vue"},
      {FrameWithoutRoomForItsPosition(), "la vue 1 du fichier « " + source_ + "/bad.gif » : elle est trop courte"},
  };
  const fixture::GifSpec good = MixedFrames();
  for (const auto& [bytes, fragment] : cases) {
    // One window serves both cases, so what the previous one recorded must go before the counts
    // are checked.
    window_->failures.clear();
    window_->shellRequests.clear();
    ExportFile("bad.gif", bytes);
    ASSERT_EQ(window_->failures.size(), 1u);
    EXPECT_NE(window_->failures[0].find(fragment), std::string::npos) << window_->failures[0];
    EXPECT_TRUE(window_->shellRequests.empty());
    EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
    EXPECT_TRUE(std::filesystem::is_directory(Output("bad")));

    fixture::WriteFile(source_ + "/bad.gif", fixture::EncodeGif(good));
    window_->gif.Image4_Click();
    EXPECT_EQ(window_->failures.size(), 1u);
    ExpectFramesAndStrip(good, kMixedStrip, "bad", kRed);
    // Otherwise the next case would find this folder and the is_directory check would prove
    // nothing.
    std::filesystem::remove_all(Output("bad"));
  }
}

TEST_F(Export, ExportingAgainReplacesTheBitmapsAndKeepsThoseBeyond) {
  const fixture::GifSpec first = MixedFrames();
  ExportFile("anim.gif", fixture::EncodeGif(first));
  const std::string oldFrame3 = fixture::ReadFile(Output("anim/anim 003.bmp"));

  // Another palette and other pattern seeds, so bitmaps left over from the first export could not
  // pass for the new ones.
  fixture::GifSpec second{.screenWidth = 6, .screenHeight = 5, .globalPalette = fixture::TestPalette(4, 9)};
  second.frames = {fixture::PatternFrame(0, 0, 6, 5, 11, 4), fixture::PatternFrame(1, 1, 4, 3, 12, 4)};
  fixture::WriteFile(source_ + "/anim.gif", fixture::EncodeGif(second));
  window_->gif.Image4_Click();

  EXPECT_TRUE(window_->failures.empty());
  // The widest frame is 6, so frame 1 starts at 6 + 1 = 7 and ends at 11, within its cell's edge
  // at 12.
  ExpectFramesAndStrip(second, {12, 5, {{0, 0, 6}, {7, 1, 12}}}, "anim", kRed);
  EXPECT_EQ(fixture::ReadFile(Output("anim/anim 003.bmp")), oldFrame3);
  EXPECT_EQ(Entries(Output("anim")).size(), 6);  // frames 000-003 and both strips
}

TEST_F(Export, UsersOwnTmpGifSurvives) {
  const std::string users = "the user's own tmp.gif";
  fixture::WriteFile(source_ + "/tmp.gif", users);
  const std::string elsewhere = root_.path().toStdString() + "/elsewhere";
  std::filesystem::create_directory(elsewhere);
  fixture::WriteFile(elsewhere + "/tmp.gif", users);

  const fixture::GifSpec spec = MixedFrames();
  fixture::WriteFile(source_ + "/anim.gif", fixture::EncodeGif(spec));
  Choose("anim.gif");
  // Changed after the choice and before the click, so a scratch file written under a relative name
  // would land on the user's file here.
  std::filesystem::current_path(elsewhere);
  window_->gif.Image4_Click();

  EXPECT_TRUE(window_->failures.empty());
  ExpectFramesAndStrip(spec, kMixedStrip, "anim", kRed);
  EXPECT_EQ(fixture::ReadFile(source_ + "/tmp.gif"), users);
  EXPECT_EQ(fixture::ReadFile(elsewhere + "/tmp.gif"), users);
  EXPECT_EQ(Entries(elsewhere), QStringList{"tmp.gif"});
}

TEST_F(Export, AGifNamedTmpGifExportsAndSurvives) {
  const fixture::GifSpec spec = MixedFrames();
  const std::string gif = fixture::EncodeGif(spec);
  // Here the source itself bears the scratch file's name, so writing or deleting a scratch copy
  // beside it would destroy the input.
  ExportFile("tmp.gif", gif);
  EXPECT_TRUE(window_->failures.empty());
  ExpectFramesAndStrip(spec, kMixedStrip, "tmp", kRed);
  EXPECT_EQ(fixture::ReadFile(source_ + "/tmp.gif"), gif);
}

struct ViewCase {
  int width, height;        // of the one frame, so of the strip
  // At 15 twips to the pixel: 436 x 57 pixels give 6540 x 855.
  float boxWidth, boxHeight;  // the view's box, in twips
  bool extractShown;
};

// Must stay in ViewCase's namespace, where GoogleTest finds it by argument-dependent lookup.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.width << " x " << c.height << " pixels"; }

class CompositeView : public Export, public testing::WithParamInterface<ViewCase> {};

TEST_P(CompositeView, FitsTheBoxAndShowsExtractWhenCut) {
  const ViewCase& c = GetParam();
  fixture::GifSpec spec{.screenWidth = c.width, .screenHeight = c.height, .globalPalette = fixture::TestPalette(4)};
  spec.frames = {fixture::PatternFrame(0, 0, c.width, c.height, 1, 4)};
  // The label must start hidden, or the cases that expect it shown would prove nothing.
  ASSERT_FALSE(window_->gif.Label6->Visible());
  ExportFile("view.gif", fixture::EncodeGif(spec));
  EXPECT_TRUE(window_->failures.empty());
  EXPECT_TRUE(SamePixels(window_->gif.Image1->GetPicture().Image(),
                         ExpectedStrip(spec, {c.width, c.height, {{0, 0, c.width}}}, kRed)));
  EXPECT_NEAR(window_->gif.Image1->Width(), c.boxWidth, 0.5f);
  EXPECT_NEAR(window_->gif.Image1->Height(), c.boxHeight, 0.01f);
  EXPECT_EQ(window_->gif.Label6->Visible(), c.extractShown);
}

// Heights stop at 855 twips and the width shrinks in proportion: 600 x 120 pixels are 9000 x 1800
// twips, scaled by 855 / 1800 to 4275 x 855. Smaller strips are not enlarged. The first two cases
// straddle the width limit: 6540 still fits, while 6555, one pixel more, brings up the label. The
// last is still 8550 wide after scaling, so it shows the label too.
INSTANTIATE_TEST_SUITE_P(Sizes, CompositeView,
                         testing::Values(ViewCase{436, 57, 6540, 855, false}, ViewCase{437, 57, 6555, 855, true},
                                         ViewCase{436, 10, 6540, 150, false}, ViewCase{40, 30, 600, 450, false},
                                         ViewCase{600, 120, 4275, 855, false}, ViewCase{1000, 100, 8550, 855, true}),
                         [](const testing::TestParamInfo<ViewCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique, so no two cases may share a size.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
