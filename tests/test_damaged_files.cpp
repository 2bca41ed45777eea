// A small two-frame GIF cut short at each of its block boundaries, as a
// broken download leaves it: the picture loader and the real export each
// name the cause in plain French, write no half bitmap and leave nothing
// behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "Colour.h"
#include "DrivenWindow.h"
#include "ExportFolders.h"
#include "Errors.h"
#include "FileServices.h"
#include "GifFixture.h"
#include "Picture.h"
#include "PixelAssertions.h"

namespace {

using fixture::GifBytes;

// The frames below and the blocks of the file are built from this palette, and so are the expected
// pictures.
const std::vector<fixture::Rgb> kPalette = fixture::TestPalette(4);
// Frame 0 is large enough for its image data to take two sub-blocks.
const fixture::FrameSpec kFrame0 = fixture::PatternFrame(0, 0, 40, 30, 5, 4);
const fixture::FrameSpec kFrame1 = fixture::PatternFrame(1, 2, 6, 5, 6, 4);

// The file's blocks, in order.
struct Blocks {
  // Each block is encoded on its own so that its length is known. Whole and Through must list the
  // blocks in the same order, or the cuts would fall in the wrong places.
  std::string header = GifBytes().header().bytes();
  std::string screen = GifBytes().screen(40, 30, 2).bytes();
  std::string globalTable = GifBytes().palette(kPalette).bytes();
  std::string loop = GifBytes().loop().bytes();
  std::string control0 = GifBytes().gce(-1, 10).bytes();
  std::string descriptor0 = GifBytes().image(0, 0, 40, 30, -1, false).bytes();
  std::string data0 = GifBytes().lzw(2, kFrame0.indices).bytes();  // code size, sub-blocks, terminator
  std::string control1 = GifBytes().gce(-1, 10).bytes();
  std::string descriptor1 = GifBytes().image(1, 2, 6, 5, -1, false).bytes();
  std::string data1 = GifBytes().lzw(2, kFrame1.indices).bytes();

  std::string Whole() const {
    // The semicolon is the byte 0x3B, the GIF trailer.
    return header + screen + globalTable + loop + control0 + descriptor0 + data0 + control1 + descriptor1 + data1 + ";";
  }
  // The length of the file up to the end of the named block.
  std::size_t Through(const std::string& block) const {
    // The block is recognised by its address, because control0 and control1 hold the same bytes.
    // The argument must therefore be a member of this very object; an equal copy ends in the
    // exception.
    const std::string* order[] = {&header,      &screen, &globalTable, &loop,        &control0,
                                  &descriptor0, &data0,  &control1,    &descriptor1, &data1};
    std::size_t length = 0;
    for (const std::string* each : order) {
      length += each->size();
      if (each == &block) return length;
    }
    throw std::logic_error("not a block of the file");
  }
};

const char* const kTruncated = "le fichier est tronqué";
// A named null, so that the rows below say that the loader succeeds.
constexpr const char* kShowsFrame0 = nullptr;

// One place to cut the file and what the loader and the export must each make of it. The two can
// differ, because the export cuts the file into frames first and drops its last two bytes.
struct Cut {
  const char* name;
  std::size_t (*length)(const Blocks&);  // bytes kept
  const char* loaderCause;               // null: the loader gives frame 0
  int failingFrame;                      // the export's message names this frame; -1: the strip
  const char* exportCause;
  int frameBitmaps;  // frames written before the failure
};

// Shows the cut's name in messages instead of the bytes of the struct.
void PrintTo(const Cut& cut, std::ostream* out) { *out << cut.name; }

// Three bytes leave no chunk after the header, so no frame is tried and the strip fails. After the
// first frame the loader has a whole image, but the export also loses the terminator and the last
// data byte. Four bytes into the second graphic control, the chunk starts at the second byte and
// ends after it, hence the "1 octets"; seven bytes into the descriptor it has 7 + 7 - 2 = 12, just
// enough for a position. Frame 0's bitmap is expected only when frame 1's descriptor is whole.
const Cut kCuts[] = {
    {"inside_the_signature", [](const Blocks&) -> std::size_t { return 3; }, kTruncated, -1,
     "le fichier ne contient aucune vue", 0},
    {"after_the_header", [](const Blocks& b) { return b.Through(b.header); }, kTruncated, 0, kTruncated, 0},
    {"inside_the_screen_descriptor", [](const Blocks& b) { return b.Through(b.header) + 4; }, kTruncated, 0, kTruncated,
     0},
    {"after_the_screen_descriptor", [](const Blocks& b) { return b.Through(b.screen); }, kTruncated, 0, kTruncated, 0},
    {"inside_the_global_colour_table", [](const Blocks& b) { return b.Through(b.screen) + 5; }, kTruncated, 0,
     kTruncated, 0},
    {"after_the_global_colour_table", [](const Blocks& b) { return b.Through(b.globalTable); }, kTruncated, 0,
     kTruncated, 0},
    {"inside_the_application_extension", [](const Blocks& b) { return b.Through(b.globalTable) + 9; }, kTruncated, 0,
     kTruncated, 0},
    {"after_the_application_extension", [](const Blocks& b) { return b.Through(b.loop); }, kTruncated, 0, kTruncated,
     0},
    {"inside_the_graphic_control", [](const Blocks& b) { return b.Through(b.loop) + 4; }, kTruncated, 0, kTruncated, 0},
    {"after_the_graphic_control", [](const Blocks& b) { return b.Through(b.control0); }, kTruncated, 0, kTruncated, 0},
    {"inside_the_image_descriptor", [](const Blocks& b) { return b.Through(b.control0) + 5; }, kTruncated, 0,
     kTruncated, 0},
    {"after_the_image_descriptor", [](const Blocks& b) { return b.Through(b.descriptor0); }, kTruncated, 0, kTruncated,
     0},
    {"after_the_code_size", [](const Blocks& b) { return b.Through(b.descriptor0) + 1; }, kTruncated, 0, kTruncated, 0},
    {"inside_the_first_sub_block", [](const Blocks& b) { return b.Through(b.descriptor0) + 1 + 100; }, kTruncated, 0,
     kTruncated, 0},
    {"after_the_first_sub_block", [](const Blocks& b) { return b.Through(b.descriptor0) + 1 + 256; }, kTruncated, 0,
     kTruncated, 0},
    {"inside_the_last_sub_block", [](const Blocks& b) { return b.Through(b.data0) - 3; }, kTruncated, 0, kTruncated, 0},
    // Past the real end the loader reads a terminator: the first image is whole.
    {"before_the_image_data_terminator", [](const Blocks& b) { return b.Through(b.data0) - 1; }, kShowsFrame0, 0,
     kTruncated, 0},
    {"after_the_first_frame", [](const Blocks& b) { return b.Through(b.data0); }, kShowsFrame0, 0, kTruncated, 0},
    // The second frame's chunk is cut too short to hold a position.
    {"inside_the_second_graphic_control", [](const Blocks& b) { return b.Through(b.data0) + 4; }, kShowsFrame0, 1,
     "elle est trop courte pour donner sa position (1 octets)", 0},
    {"inside_the_second_image_descriptor", [](const Blocks& b) { return b.Through(b.control1) + 7; }, kShowsFrame0, 1,
     kTruncated, 0},
    {"inside_the_second_image_data", [](const Blocks& b) { return b.Through(b.descriptor1) + 3; }, kShowsFrame0, 1,
     kTruncated, 1},
    {"without_the_trailer", [](const Blocks& b) { return b.Through(b.data1); }, kShowsFrame0, 1, kTruncated, 1},
};

class DamagedFile : public fixture::ExportFolders {
 protected:
  void SetUp() override {
    // The base sets up source_ and dest_, so it has to run before the path is formed.
    ExportFolders::SetUp();
    path_ = source_ + "/anim.gif";
  }

  std::string path_;
};

// Uses WithParamInterface because the base already derives from testing::Test; TestWithParam would
// bring in a second copy of it.
class TruncatedFile : public DamagedFile, public testing::WithParamInterface<Cut> {
 protected:
  void SetUp() override {
    DamagedFile::SetUp();
    const Blocks blocks;
    // A code size byte, a full sub-block of 1 + 255 bytes and the next length byte make 258. With
    // more than 261 bytes, the cut three bytes before the end still falls inside the second
    // sub-block's data.
    ASSERT_GT(blocks.data0.size(), 1u + 256 + 1 + 3) << "frame 0's data must take two sub-blocks";
    // The first sub-block must be full, since the cut after it counts on 256 bytes.
    ASSERT_EQ(static_cast<unsigned char>(blocks.data0[1]), 255u);
    // The same Blocks object measures and supplies the bytes, as Through needs.
    bytes_ = blocks.Whole().substr(0, GetParam().length(blocks));
    fixture::WriteFile(path_, bytes_);
  }

  std::string bytes_;
};

// Either outcome is checked against the row: a picture where a failure was expected fails the
// test, and so does a failure where frame 0 was expected.
TEST_P(TruncatedFile, LoaderNamesTheCause) {
  const Cut& cut = GetParam();
  try {
    const platform::Picture picture = platform::LoadPicture(path_);
    ASSERT_EQ(cut.loaderCause, nullptr) << "no failure";
    EXPECT_TRUE(fixture::SamePixels(picture.DrawnOver(0xFFFFFF), fixture::ExpectedFrame(kFrame0, kPalette, 0xFFFFFF)));
  } catch (const platform::PlatformError& failure) {
    ASSERT_NE(cut.loaderCause, nullptr) << failure.what();
    EXPECT_EQ(failure.what(), "Impossible de lire l'image « " + path_ + " » : " + cut.loaderCause + ".");
  }
}

TEST_P(TruncatedFile, ExportNamesTheCauseAndWritesOnlyWholeBitmaps) {
  const Cut& cut = GetParam();
  fixture::DrivenWindow window;
  // The background is set directly to white, the colour over which the expected frames are
  // painted.
  window.gif.picCouleur->SetBackColor(platform::FromQRgb(0xFFFFFFFF));
  window.Export(path_, dest_);

  const std::string folder = dest_ + "/anim";
  // Even a file without a usable frame counts as one, hence "1vues" in the strip's name.
  const std::string what =
      cut.failingFrame < 0
          ? "Impossible d'enregistrer l'image composite « " + folder + "/anim (1vues).bmp »"
          : "Impossible de lire la vue " + std::to_string(cut.failingFrame) + " du fichier « " + path_ + " »";
  // Exactly one message is expected, so a failure that is reported twice also fails the test.
  EXPECT_EQ(window.failures, std::vector<std::string>{what + " : " + cut.exportCause + "."});
  EXPECT_TRUE(window.shellRequests.empty());

  QStringList expected;
  if (cut.frameBitmaps == 1) expected << "anim 000.bmp";
  // The full list of entries is compared, so a half-written bitmap or a strip would show up here.
  EXPECT_EQ(Entries(folder), expected);
  if (cut.frameBitmaps == 1) {
    const std::string bitmap = fixture::ReadFile(folder + "/anim 000.bmp");
    EXPECT_TRUE(fixture::IsCompleteBitmap(bitmap));
    EXPECT_TRUE(fixture::SamePixels(QImage(QString::fromStdString(folder + "/anim 000.bmp")),
                                    fixture::ExpectedFrame(kFrame0, kPalette, 0xFFFFFF)));
  }
  // The failed export must leave the source folder and the GIF as they were and the scratch folder
  // empty.
  EXPECT_EQ(Entries(source_), QStringList{"anim.gif"});
  EXPECT_EQ(fixture::ReadFile(path_), bytes_);
  EXPECT_TRUE(Entries(platform::ScratchFolder()).isEmpty());
}

// The names become part of the test names, which is why the table uses only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedFile, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

// The same file whole: both frames, as a check on the cuts above.
TEST_F(DamagedFile, WholeFileExportsBothFrames) {
  // Here the two dropped bytes are the trailer and the last terminator, so no image data are lost
  // and both frames come out whole.
  fixture::WriteFile(path_, Blocks().Whole());
  fixture::DrivenWindow window;
  window.gif.picCouleur->SetBackColor(platform::FromQRgb(0xFFFFFFFF));
  window.Export(path_, dest_);
  EXPECT_EQ(window.failures, std::vector<std::string>{});
  const QString folder = QString::fromStdString(dest_ + "/anim/");
  EXPECT_TRUE(
      fixture::SamePixels(QImage(folder + "anim 000.bmp"), fixture::ExpectedFrame(kFrame0, kPalette, 0xFFFFFF)));
  EXPECT_TRUE(
      fixture::SamePixels(QImage(folder + "anim 001.bmp"), fixture::ExpectedFrame(kFrame1, kPalette, 0xFFFFFF)));
}

}  // namespace
