/*
 * Checks GIF decoding, BMP saving and canvas painting by comparing their results pixel by pixel,
 * or byte by byte, with expectations built independently. GIF inputs are assembled in memory from
 * fixture specs, passed through the decoder and drawn over a known background. Bitmaps are saved
 * into a fresh temporary folder, then read back and compared with the source pixels or with Qt's
 * own BMP writer. Canvas tests grow, narrow and paint a canvas, then compare its drawn image with
 * one set up by hand. Expected failures are compared as message text, so rewording a user-facing
 * error breaks tests here.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "BitmapFile.h"
#include "Canvas.h"
#include "Errors.h"
#include "FileServices.h"
#include "GifFixture.h"
#include "Picture.h"
#include "PixelAssertions.h"

namespace {

using fixture::SamePixels;

// These colours carry no alpha byte. Code that fills or sets pixels of an RGB32 image adds
// 0xFF000000 first, so that kBlue becomes 0xFF0000FF there.
const QRgb kRed = 0xFF0000;
const QRgb kGreen = 0x00C000;
const QRgb kBlue = 0x0000FF;

QImage Filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(0xFF000000u | colour);
  return image;
}

// Turns a failure into text that can be compared. Just PlatformError is caught; any other
// exception escapes and fails the test. The returned marker "(no failure)" keeps a call that
// succeeds distinct from one that fails with an empty message.
template <class Call>
std::string FailureMessage(Call&& call) {
  try {
    call();
  } catch (const platform::PlatformError& failure) {
    return failure.what();
  }
  return "(no failure)";
}

// The loader.

struct DecodeCase {
  const char* name;
  fixture::GifSpec spec;
};

fixture::GifSpec OneFrame(int screenWidth, int screenHeight, std::vector<fixture::Rgb> palette, fixture::FrameSpec frame) {
  return {.screenWidth = screenWidth, .screenHeight = screenHeight, .globalPalette = std::move(palette), .frames = {std::move(frame)}};
}

// With withGraphicControl false the index stays in the spec, but the decode test then expects an
// opaque picture: a transparent index counts only when a graphic control block announces it.
fixture::FrameSpec Transparent(fixture::FrameSpec frame, int index, bool withGraphicControl = true) {
  frame.transparentIndex = index;
  frame.withGraphicControl = withGraphicControl;
  return frame;
}

fixture::FrameSpec WithLocalPalette(fixture::FrameSpec frame, std::vector<fixture::Rgb> palette) {
  frame.localPalette = std::move(palette);
  return frame;
}

fixture::FrameSpec Interlaced(fixture::FrameSpec frame) {
  frame.interlaced = true;
  return frame;
}

// The cases differ where a decoder could go wrong unnoticed. The local table has 8 colours over a
// global one of 4, so reading the wrong table gives wrong colours. The interlaced image has 13
// rows, enough for each of the four GIF passes to hold at least one: rows 0 and 8, then 4 and 12,
// then 2, 6 and 10, then the odd rows.
std::vector<DecodeCase> DecodeCases() {
  using fixture::PatternFrame;
  using fixture::TestPalette;
  // The first image is 6 x 5 at (2, 1) on a 20 x 20 screen, and the later ones are 20 x 20 and 3 x
  // 3. Decoding the wrong image, or the whole screen, therefore already fails the size checks.
  fixture::GifSpec severalFrames = OneFrame(20, 20, TestPalette(4), PatternFrame(2, 1, 6, 5, 1, 4));
  severalFrames.frames.push_back(PatternFrame(0, 0, 20, 20, 2, 4));
  severalFrames.frames.push_back(Transparent(PatternFrame(1, 1, 3, 3, 3, 4), 0));
  return {
      {"ImageRectangleNotScreen", OneFrame(30, 20, TestPalette(4), PatternFrame(4, 3, 9, 7, 1, 4))},
      {"LocalColourTable", OneFrame(10, 10, TestPalette(4), WithLocalPalette(PatternFrame(0, 0, 10, 10, 2, 8), TestPalette(8, 5)))},
      {"Interlaced", OneFrame(7, 13, TestPalette(4), Interlaced(PatternFrame(0, 0, 7, 13, 3, 4)))},
      {"TransparentIndex", OneFrame(9, 6, TestPalette(4), Transparent(PatternFrame(0, 0, 9, 6, 4, 4), 2))},
      {"TransparentIndexWithoutGraphicControl", OneFrame(9, 6, TestPalette(4), Transparent(PatternFrame(0, 0, 9, 6, 4, 4), 2, false))},
      {"ManyColoursManySubBlocks", OneFrame(40, 40, TestPalette(256), Interlaced(PatternFrame(0, 0, 40, 40, 5, 256)))},
      {"FirstOfSeveralImages", severalFrames},
  };
}

// How the bytes of a file may end: whole, or as the frame walk's scratch
// files end (the next marker's 00 21, or nothing after the image data's last
// sub-block at all).
struct FileEnding {
  const char* name;
  // Expects a complete encoding, whose last two bytes are the 00 that ends the image data and the
  // trailer. Dropping one byte keeps the 00, so adding 21 gives the ending 00 21; dropping two
  // removes the terminator as well.
  std::string (*cut)(const std::string& gif);
};
const FileEnding kEndings[] = {
    {"whole", [](const std::string& gif) { return gif; }},
    {"without trailer", [](const std::string& gif) { return gif.substr(0, gif.size() - 1); }},
    {"ending 00 21", [](const std::string& gif) { return gif.substr(0, gif.size() - 1) + "\x21"; }},
    {"without terminator and trailer", [](const std::string& gif) { return gif.substr(0, gif.size() - 2); }},
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its reports
// instead of a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// The instantiation below registers these tests as Gifs/Decode. The plain TEST(Decode, ...) tests
// form a separate suite and do not use this class.
class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheFirstImageAtItsOwnRectangle) {
  const fixture::GifSpec& spec = GetParam().spec;
  const fixture::FrameSpec& first = spec.frames[0];
  const std::string gif = fixture::EncodeGif(spec);
  // No colour index equals -1, so without a graphic control block the alpha check below expects
  // 255 at each pixel.
  const int transparent = first.withGraphicControl ? first.transparentIndex : -1;
  for (const FileEnding& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    const platform::Picture picture = platform::DecodeGifPicture(ending.cut(gif), "l'image « essai »");
    // The sizes are asserted, not just expected, because the loops below use the spec's width and
    // height to address the decoded pixels.
    ASSERT_EQ(picture.Width(), first.width);
    ASSERT_EQ(picture.Height(), first.height);
    // Two backgrounds are needed: a decoder that baked one colour into the transparent pixels
    // could match a single background by chance, but not both.
    for (QRgb background : {kRed, kBlue}) {
      EXPECT_TRUE(SamePixels(picture.DrawnOver(background), fixture::ExpectedFrame(first, spec.globalPalette, background)));
    }
    const QImage pixels = picture.Image();
    for (int y = 0; y < first.height; ++y) {
      for (int x = 0; x < first.width; ++x) {
        // Indices are stored row by row from the top, in display order even for an interlaced
        // frame. In an image 9 wide, pixel (2, 1) is index 1 * 9 + 2 = 11.
        const bool clear = first.indices[static_cast<std::size_t>(y) * first.width + x] == transparent;
        ASSERT_EQ(qAlpha(pixels.pixel(x, y)), clear ? 0 : 255) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Gifs, Decode, testing::ValuesIn(DecodeCases()),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Decode, IndexBeyondTheColourTableIsBlack) {
  const std::vector<uint8_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
  fixture::FrameSpec frame = fixture::SolidFrame(0, 0, 4, 4, 0);
  frame.indices = indices;

  // A two-colour global table, and a two-colour local table under an eight-colour global one.
  const std::vector<fixture::Rgb> two = fixture::TestPalette(2, 1);
  const std::vector<fixture::Rgb> eight = fixture::TestPalette(8, 2);
  fixture::GifBytes globalOnly;
  // The third argument of screen() goes with the table size as a power of two: 1 for two colours,
  // 3 for eight. An LZW code size of 3 lets the data hold indices 0 to 7, although this table
  // defines just 0 and 1.
  globalOnly.header().screen(4, 4, 1).palette(two).image(0, 0, 4, 4, -1, false).lzw(3, indices).trailer();
  fixture::GifBytes localUnderGlobal;
  localUnderGlobal.header().screen(4, 4, 3).palette(eight).image(0, 0, 4, 4, 1, false).palette(two).lzw(3, indices).trailer();

  EXPECT_TRUE(SamePixels(platform::DecodeGifPicture(globalOnly.bytes(), "a").DrawnOver(kRed),
                         fixture::ExpectedFrame(frame, two, kRed)));
  // The local table replaces the global one completely. Index 5 must come out black here even
  // though the eight-colour global table has an entry for it.
  frame.localPalette = two;
  EXPECT_TRUE(SamePixels(platform::DecodeGifPicture(localUnderGlobal.bytes(), "b").DrawnOver(kRed),
                         fixture::ExpectedFrame(frame, eight, kRed)));
}

TEST(Decode, WhatIsNoDecodableGifFailsWithAClearMessage) {
  const std::string gif = fixture::EncodeGif(OneFrame(20, 20, fixture::TestPalette(4), fixture::PatternFrame(0, 0, 20, 20, 1, 4)));
  fixture::GifBytes noImage;
  noImage.header().screen(4, 4, 1).palette(fixture::TestPalette(2)).trailer();
  // The third input has a valid signature and a single byte of the screen descriptor, so it counts
  // as cut short rather than as a foreign file. The fourth is a well-formed GIF that reaches its
  // trailer without an image.
  const std::pair<std::string, const char*> cases[] = {
      {"", "le fichier est tronqué"},
      {"hello, this is no picture", "ce n'est pas un fichier GIF"},
      {"GIF89a\x0A", "le fichier est tronqué"},
      {noImage.bytes(), "le fichier ne contient aucune image"},
      {gif.substr(0, gif.size() / 2), "le fichier est tronqué"},
  };
  for (const auto& [bytes, cause] : cases) {
    // The second argument of DecodeGifPicture is a ready-made description that goes into the
    // message unchanged, article and quotation marks included.
    EXPECT_EQ(FailureMessage([&] { platform::DecodeGifPicture(bytes, "l'image « essai.gif »"); }),
              std::string("Impossible de lire l'image « essai.gif » : ") + cause + ".");
  }
  EXPECT_NE(FailureMessage([] { platform::LoadPicture("/nonexistent/essai.gif"); }).find("/nonexistent/essai.gif"),
            std::string::npos);
}

// A pipe would block the reader for ever and a device never ends: neither is read.
TEST(Decode, RefusesPipesAndDevicesNamedLikeAGif) {
  QTemporaryDir folder;
  const std::string pipe = folder.filePath("pipe.gif").toStdString();
  const std::string device = folder.filePath("zero.gif").toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  for (const std::string& path : {pipe, device}) {
    EXPECT_EQ(FailureMessage([&] { platform::LoadPicture(path); }),
              "Impossible de lire le fichier « " + path + " » : ce n'est pas un fichier ordinaire.");
  }
}

// Files are read whole: one larger than the limit is refused before reading.
TEST(Decode, RefusesAFileTooLargeToReadWhole) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("huge.gif").toStdString();
  fixture::WriteFile(path, "GIF89a");
  // One byte past the limit is the smallest size that must be refused. The message below gives it
  // as 1073741825, which puts the limit itself at 1073741824 bytes, exactly 1 GiB.
  ASSERT_EQ(::truncate(path.c_str(), platform::kMaxReadBytes + 1), 0);  // sparse: takes no room on disk
  EXPECT_EQ(FailureMessage([&] { platform::LoadPicture(path); }),
            "Impossible de lire le fichier « " + path + " » : il est trop grand (1073741825 octets ; la limite est de 1 Gio).");
}

// Builds a GIF whose image descriptor claims the given size while its data holds just two pixels.
// Size checks can thus be tested with huge dimensions and no huge input, but the pixels cannot
// really be decoded. GIF stores each side in 16 bits, so 65535 is the largest usable value.
std::string DeclaredSize(int width, int height) {
  fixture::GifBytes gif;
  gif.header().screen(1, 1, 1).palette(fixture::TestPalette(2)).image(0, 0, width, height, -1, false).lzw(2, {0, 1}).trailer();
  return gif.bytes();
}

TEST(Decode, RefusesSizesBeyondTheLimitsBeforeDecoding) {
  struct Size {
    int width, height;
    const char* reason;
  };
  // Together with the accepted sizes below, these enclose the area limit: 16384 x 8192 = 134217728
  // pixels is taken and 16384 x 8193 = 134234112 is refused. The swapped pairs show that neither
  // side is favoured.
  const Size refused[] = {
      {65535, 2049, "dépasse la limite"}, {2049, 65535, "dépasse la limite"}, {16384, 8193, "dépasse la limite"},
      {65535, 65535, "dépasse la limite"}, {0, 5, "est nulle"},                {5, 0, "est nulle"},
  };
  for (const Size& size : refused) {
    const std::string text = std::to_string(size.width) + " × " + std::to_string(size.height) + " pixels";
    // The refusal must be the same with and without immediate decoding, which means that it has to
    // come from the declared size and not from a failed decode.
    for (bool decodeNow : {true, false}) {
      const std::string message =
          FailureMessage([&] { platform::DecodeGifPicture(DeclaredSize(size.width, size.height), "l'image « grande »", decodeNow); });
      EXPECT_NE(message.find("l'image « grande »"), std::string::npos) << message;
      EXPECT_NE(message.find(text), std::string::npos) << message;
      EXPECT_NE(message.find(size.reason), std::string::npos) << message;
    }
  }
  // Any side a GIF can hold is taken while the area stays within the limit, as
  // long as nothing asks for the pixels.
  const Size accepted[] = {{65535, 1, ""}, {1, 65535, ""}, {65535, 2048, ""}, {2048, 65535, ""}, {16384, 8192, ""}};
  for (const Size& size : accepted) {
    // Passing false puts off the decoding. It is required here, since the data holds two pixels
    // whatever size is declared.
    const platform::Picture picture = platform::DecodeGifPicture(DeclaredSize(size.width, size.height), "a", false);
    EXPECT_EQ(picture.Width(), size.width);
    EXPECT_EQ(picture.Height(), size.height);
  }
}

// Saving bitmaps.

class SaveBitmap : public testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }
  // Hidden and system entries are included so that a leftover temporary file or a dangling link
  // shows up too. QDir sorts by name by default, and the exact list comparisons below depend on
  // that order.
  QStringList Entries() const { return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

  // Each pixel has its own colour and the three channels follow different formulas, so flipped
  // rows, mirrored columns or swapped channels change the result. The largest values, at (4, 2),
  // are 161, 142 and 83, within a byte.
  static QImage Sample() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(40 * x + 1, 70 * y + 2, 10 * x + 20 * y + 3));
    return image;
  }

  // Made anew for each test and removed with its contents afterwards, so files do not carry over
  // between tests.
  QTemporaryDir folder_;
};

// Reads a little-endian number of at most 4 bytes, starting from its highest byte: 36 00 00 00
// gives 0x36 = 54. The cast to unsigned char prevents bytes from 0x80 up from being sign-extended.
// The range is not checked, so the caller must make sure that the bytes exist.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST_F(SaveBitmap, WritesA24BitBmpWithTheExactPixels) {
  const QImage image = Sample();
  platform::SaveBitmap(image, Path("a.bmp"));
  const std::string bytes = fixture::ReadFile(Path("a.bmp"));
  // A BMP starts with a 14-byte file header and a 40-byte info header. The assertion keeps the
  // fixed-offset reads below, which end at byte 30, inside the string.
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Little(bytes, 2, 4), bytes.size());
  EXPECT_EQ(Little(bytes, 18, 4), 5u);
  EXPECT_EQ(Little(bytes, 22, 4), 3u);
  EXPECT_EQ(Little(bytes, 28, 2), 24u);
  // Rows of 5 pixels take 15 bytes, padded to 16; the bottom row comes first, blue first.
  const std::size_t pixels = Little(bytes, 10, 4);
  EXPECT_EQ(bytes.size(), pixels + 3 * 16);
  // The bytes blue, green, red read as a little-endian number give 0xRRGGBB, the low 24 bits of a
  // QRgb. The first stored pixel is the left one of the bottom row, y = 2.
  EXPECT_EQ(Little(bytes, pixels, 3), image.pixel(0, 2) & 0xFFFFFFu);
  // Two rows of 16 bytes and four pixels of 3 bytes lead to offset 44, the last pixel of the third
  // stored row, which is the top right pixel (4, 0).
  EXPECT_EQ(Little(bytes, pixels + 2 * 16 + 3 * 4, 3), image.pixel(4, 0) & 0xFFFFFFu);
  EXPECT_TRUE(SamePixels(QImage(QString::fromStdString(Path("a.bmp"))), image));
}

TEST_F(SaveBitmap, ReplacesAnExistingFileWholeAndLeavesNoOtherFile) {
  // The old content is far longer than the new bitmap. Writing over it without cutting the file
  // would leave a tail of x bytes, which the comparison with the freshly created b.bmp reveals.
  fixture::WriteFile(Path("a.bmp"), std::string(5000, 'x'));
  platform::SaveBitmap(Sample(), Path("a.bmp"));
  platform::SaveBitmap(Sample(), Path("b.bmp"));
  EXPECT_EQ(fixture::ReadFile(Path("a.bmp")), fixture::ReadFile(Path("b.bmp")));
  EXPECT_TRUE(SamePixels(QImage(QString::fromStdString(Path("a.bmp"))), Sample()));
  EXPECT_EQ(Entries(), (QStringList{"a.bmp", "b.bmp"}));
}

TEST_F(SaveBitmap, FailureLeavesNoFile) {
  const std::string missingFolder = Path("missing") + "/a.bmp";
  const std::string message = FailureMessage([&] { platform::SaveBitmap(Sample(), missingFolder); });
  EXPECT_NE(message.find("Impossible d'enregistrer l'image « " + missingFolder + " »"), std::string::npos) << message;
  // A null image must fail as well. Its wording is left open; what counts is that an error is
  // raised and that no file, not even an empty one, remains.
  EXPECT_NE(FailureMessage([&] { platform::SaveBitmap(QImage(), Path("empty.bmp")); }), "(no failure)");
  EXPECT_TRUE(Entries().isEmpty()) << Entries().join(", ").toStdString();
}

// The bytes that Qt's own BMP writer gives for the same image.
std::string QtBmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  // EXPECT is used because ASSERT contains a plain return, which does not compile in a function
  // that returns a value.
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return bytes.toStdString();
}

TEST_F(SaveBitmap, WritesTheBytesOfQtsBmpWriter) {
  // The fixed seed makes each run use the same pixels, so a mismatch can be reproduced.
  std::mt19937 random(3);
  struct Size {
    int width, height;
  };
  std::vector<Size> sizes;
  // Rows are padded to a multiple of 4 bytes, and these widths cover each amount of padding: 3
  // bytes take 1 more, 6 take 2, 9 take 3 and 12 take none.
  for (int width = 1; width <= 9; ++width) {
    for (int height : {1, 2, 5}) sizes.push_back({width, height});
  }
  sizes.push_back({1000, 700});   // several batches of rows
  sizes.push_back({1000, 3000});  // enough batches to be encoded on several threads
  sizes.push_back({400000, 2});   // a row longer than a batch
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    for (const Size size : sizes) {
      QImage image(size.width, size.height, format);
      for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The alpha byte is random too. An RGB32 image should ignore it and an ARGB32 image gives
        // it a meaning, and in both cases the output has to match Qt's.
        for (int x = 0; x < size.width; ++x) row[x] = static_cast<QRgb>(random());
      }
      // The resolution is part of the BMP header. Setting it for one width and leaving the default
      // elsewhere compares those header fields in both situations, and the two unequal values
      // expose a swap of the axes.
      if (size.width == 3) {
        image.setDotsPerMeterX(1234);
        image.setDotsPerMeterY(4321);
      }
      platform::SaveBitmap(image, Path("a.bmp"));
      ASSERT_EQ(fixture::ReadFile(Path("a.bmp")), QtBmpBytes(image))
          << "format " << format << ", " << size.width << " x " << size.height;
    }
  }
}

TEST_F(SaveBitmap, APendingBitmapTakesItsNameOnlyWhenCommitted) {
  fixture::WriteFile(Path("a.bmp"), "the earlier file");
  // An unusual mode, so that the check after the commit can tell kept permissions from the
  // defaults of a new file.
  ASSERT_EQ(::chmod(Path("a.bmp").c_str(), 0640), 0);
  {
    platform::PendingBitmap pending = platform::PendingBitmap::Write(Sample(), Path("a.bmp"));
    // Never committed: leaving the block destroys it, and b.bmp must not appear.
    platform::PendingBitmap dropped = platform::PendingBitmap::Write(Sample(), Path("b.bmp"));
    EXPECT_EQ(fixture::ReadFile(Path("a.bmp")), "the earlier file");
    // Two bitmaps are pending here, yet the folder lists just the old file, hidden entries
    // included. Pending data must therefore not show up under any name in the destination folder.
    EXPECT_EQ(Entries(), QStringList{"a.bmp"});
    pending.Commit();
  }
  EXPECT_EQ(fixture::ReadFile(Path("a.bmp")), QtBmpBytes(Sample()));
  struct stat info {};
  // Checked after the block has closed, when both pending objects are gone, so the listing below
  // also covers what their destructors leave.
  ASSERT_EQ(::stat(Path("a.bmp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file's permissions";
  EXPECT_EQ(Entries(), QStringList{"a.bmp"}) << "the uncommitted bitmap was left behind";
}

TEST_F(SaveBitmap, ALinkUnderTheNameIsFollowedAndADirectoryIsRefused) {
  // The link is relative and its target does not exist yet, so saving has to create target.bmp
  // rather than replace the link with a file.
  ASSERT_EQ(::symlink("target.bmp", Path("link.bmp").c_str()), 0);
  platform::SaveBitmap(Sample(), Path("link.bmp"));
  EXPECT_EQ(fixture::ReadFile(Path("target.bmp")), QtBmpBytes(Sample()));
  struct stat info {};
  // lstat describes the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(::lstat(Path("link.bmp").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.bmp"));
  EXPECT_EQ(FailureMessage([&] { platform::SaveBitmap(Sample(), Path("folder.bmp")); }),
            "Impossible d'enregistrer l'image « " + Path("folder.bmp") + " » : c'est un dossier.");
  EXPECT_EQ(Entries(), (QStringList{"folder.bmp", "link.bmp", "target.bmp"}));
}

TEST_F(SaveBitmap, SyncOfAMissingFolderNamesIt) {
  // Syncing an existing folder must succeed; an exception here would end the test as a failure.
  platform::SyncFileSystemOf(folder_.path().toStdString());
  EXPECT_EQ(FailureMessage([&] { platform::SyncFileSystemOf(Path("missing")); }),
            "Impossible d'enregistrer sur le disque les images du dossier « " + Path("missing") +
                " » : le fichier ou le dossier n'existe pas.");
}

// Canvases.

TEST(Canvas, TakesExactlyTheWidthsSetOnItZeroIncluded) {
  platform::Canvas canvas(3, 2, kGreen, false);
  // Zero comes first and again after 7, so the canvas has to recover its height and its background
  // when it grows from nothing.
  for (int width : {0, 1, 7, 0, 4}) {
    canvas.SetWidth(width);
    EXPECT_EQ(canvas.Width(), width);
    const QImage drawn = canvas.DrawnImage();
    if (width == 0) {
      EXPECT_TRUE(drawn.isNull());
    } else {
      EXPECT_TRUE(SamePixels(drawn, Filled(width, 2, kGreen))) << width;
    }
  }
}

// A canvas 4 wide, 3 high on red with a blue 2 x 2 square at (1, 1).
platform::Canvas PaintedCanvas(bool reserve) {
  platform::Canvas canvas(4, 3, kRed, false);
  // Reserved room must stay invisible: the width remains 4, and the callers check the same results
  // with and without it.
  if (reserve) canvas.ReserveWidth(32);
  canvas.PaintImage(Filled(2, 2, kBlue), 1, 1);
  return canvas;
}

// Mirrors PaintedCanvas at a larger size. Both sides must be at least 3 to hold the blue square,
// which covers columns and rows 1 and 2.
QImage PaintedExpected(int width, int height) {
  QImage expected = Filled(width, height, kRed);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) expected.setPixel(x, y, 0xFF000000u | kBlue);
  return expected;
}

TEST(Canvas, GrowingKeepsWhatWasPaintedAndFillsTheNewAreaWithTheBackground) {
  for (bool reserve : {false, true}) {
    SCOPED_TRACE(reserve ? "with room reserved" : "without room reserved");
    platform::Canvas canvas = PaintedCanvas(reserve);
    EXPECT_EQ(canvas.Width(), 4);
    EXPECT_TRUE(SamePixels(canvas.DrawnImage(), PaintedExpected(4, 3)));
    canvas.SetWidth(9);
    EXPECT_TRUE(SamePixels(canvas.DrawnImage(), PaintedExpected(9, 3)));
    canvas.SetHeight(5);
    EXPECT_TRUE(SamePixels(canvas.DrawnImage(), PaintedExpected(9, 5)));
    // What lay beyond a narrowed edge does not come back when the canvas grows again.
    canvas.SetWidth(2);
    canvas.SetWidth(9);
    QImage expected = PaintedExpected(9, 5);
    // Narrowing to 2 keeps columns 0 and 1, so the blue of column 1 survives while that of column
    // 2 has to come back as background.
    for (int y = 1; y < 3; ++y) expected.setPixel(2, y, 0xFF000000u | kRed);
    EXPECT_TRUE(SamePixels(canvas.DrawnImage(), expected));
  }
}

TEST(Canvas, PaintingIsClippedToTheCanvas) {
  for (bool reserve : {false, true}) {
    SCOPED_TRACE(reserve ? "with room reserved" : "without room reserved");
    platform::Canvas canvas(5, 4, kRed, false);
    if (reserve) canvas.ReserveWidth(20);
    // This image spans columns 3 to 6 and rows -1 to 1; on a 5 x 4 canvas, columns 3 and 4 of rows
    // 0 and 1 remain. The next one spans columns -1 to 1 and rows 2 to 5, leaving columns 0 and 1
    // of rows 2 and 3.
    canvas.PaintImage(Filled(4, 3, kBlue), 3, -1);   // past the right and top edges
    canvas.PaintImage(Filled(3, 4, kGreen), -1, 2);  // past the left and bottom edges
    // Growing after the painting uncovers the area beyond the old edges. Paint that had spilled
    // into reserved room, for instance at (5, 0), would become visible now.
    canvas.SetWidth(10);
    canvas.SetHeight(6);
    QImage expected = Filled(10, 6, kRed);
    for (int y = 0; y < 2; ++y)
      for (int x = 3; x < 5; ++x) expected.setPixel(x, y, 0xFF000000u | kBlue);
    for (int y = 2; y < 4; ++y)
      for (int x = 0; x < 2; ++x) expected.setPixel(x, y, 0xFF000000u | kGreen);
    EXPECT_TRUE(SamePixels(canvas.DrawnImage(), expected));
  }
}

TEST(Canvas, AStripGrownCellByCellHoldsEveryCell) {
  const QRgb colours[] = {kBlue, kGreen, 0x123456, 0xABCDEF, 0x00FFFF, 0x808080, 0xFFFF00, 0x400040};
  // No room, room for exactly one cell, and room for the whole strip. With 3 reserved, the second
  // cell already has to outgrow the reservation without losing the first.
  for (int reserved : {0, 3, 8 * 3}) {
    platform::Canvas strip(0, 2, kRed, false);
    for (int cell = 0; cell < 8; ++cell) {
      if (cell == 0 && reserved > 0) strip.ReserveWidth(reserved);
      strip.SetWidth(strip.Width() + 3);
      // Each cell is 3 wide with its first column left as background: cell 7 is painted at 22 and
      // ends at column 23, the last of the 24.
      strip.PaintImage(Filled(2, 2, colours[cell]), cell * 3 + 1, 0);
    }
    QImage expected = Filled(24, 2, kRed);
    for (int cell = 0; cell < 8; ++cell)
      for (int y = 0; y < 2; ++y)
        for (int x = 1; x < 3; ++x) expected.setPixel(cell * 3 + x, y, 0xFF000000u | colours[cell]);
    EXPECT_TRUE(SamePixels(strip.DrawnImage(), expected)) << "reserved " << reserved;
  }
}

TEST(Canvas, AutoSizedCanvasShowsItsBackgroundThroughTransparentPixels) {
  fixture::FrameSpec frame = Transparent(fixture::PatternFrame(0, 0, 6, 4, 7, 4), 1);
  const std::vector<fixture::Rgb> palette = fixture::TestPalette(4);
  const platform::Picture picture =
      platform::DecodeGifPicture(fixture::EncodeGif(OneFrame(6, 4, palette, frame)), "a");
  // The 100 x 100 start size must give way to the picture's 6 x 4, because the last argument turns
  // automatic sizing on.
  platform::Canvas canvas(100, 100, kRed, true);
  canvas.SetPicture(picture);
  EXPECT_EQ(canvas.Width(), 6);
  EXPECT_EQ(canvas.Height(), 4);
  EXPECT_TRUE(SamePixels(canvas.DrawnImage(), fixture::ExpectedFrame(frame, palette, kRed)));
  // The colour changes after the picture was set, so the canvas must still know which pixels are
  // transparent; an image already flattened onto red could not turn green.
  canvas.SetBackColor(kGreen);
  EXPECT_TRUE(SamePixels(canvas.DrawnImage(), fixture::ExpectedFrame(frame, palette, kGreen)));
}

}  // namespace
