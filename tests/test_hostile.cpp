// Broken, hostile and foreign files chosen by the user, run through the real
// export click and the real preview loop of the window: each either gives
// the frames that the cutting rules define, or fails with a message that
// names the file (export) or ends the loop without a word (preview).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "Application.h"
#include "Colour.h"
#include "DrivenWindow.h"
#include "FileServices.h"
#include "GifFixture.h"

namespace {

using fixture::GifBytes;
using fixture::Rgb;

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_hostile";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};
testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// ---------------------------------------------------------------------------
// Files

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    names.push_back(name.toStdString());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FrameName(const std::string& base, int index) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", index);
  return base + " " + number + ".bmp";
}

std::string CompositeName(const std::string& base, int count) { return base + " (" + std::to_string(count) + "vues).bmp"; }

// ---------------------------------------------------------------------------
// The window, driven as the bench's command-line exporter drives it.

class Window : public fixture::DrivenWindow {
 public:
  // Starts the preview by a file choice; the loop is ended from its event
  // pump after `pumps` turns. Returns whether it was still running then.
  bool PreviewRunsFor(const std::string& gifPath, int pumps) {
    Choose(gifPath, gifPath.substr(0, gifPath.rfind('/')));
    int left = pumps;
    platform::SetPumpHook([&left] {
      if (--left == 0) platform::End();
    });
    bool running = false;
    try {
      gif.filSource_Click();
    } catch (const platform::ProgramEnd&) {
      running = true;
    }
    platform::SetPumpHook({});
    return running;
  }
};

// ---------------------------------------------------------------------------
// GIF pieces

const std::vector<Rgb> kPalette = fixture::TestPalette(4);

std::vector<std::uint8_t> Pixels(int width, int height, int seed) {
  return fixture::PatternFrame(0, 0, width, height, seed, 4).indices;
}

// Signature, a 4 x 3 screen and a 4-colour global table.
std::string Head() { return GifBytes().header().screen(4, 3, 2).palette(kPalette).bytes(); }

// A 4 x 3 frame with its Graphic Control Extension.
std::string Frame(int k) {
  return GifBytes().gce(-1, 10).image(k, 0, 4, 3, -1, false).lzw(2, Pixels(4, 3, k)).bytes();
}
std::string FrameHead(int left, int top, int width, int height) {
  return GifBytes().gce(-1, 10).image(left, top, width, height, -1, false).bytes();
}

std::string Good() { return Head() + Frame(0) + Frame(1) + Frame(2) + ";"; }
std::string ThreeFramesWithMiddle(const std::string& middle) { return Head() + Frame(0) + middle + Frame(2) + ";"; }

// Image data: the minimum code size byte, `data` in sub-blocks, the terminator.
std::string ImageData(int minCodeSize, const std::string& data) {
  std::string out(1, static_cast<char>(minCodeSize));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string part = data.substr(at, 255);
    out += static_cast<char>(part.size());
    out += part;
  }
  return out + '\0';
}

// LZW codes packed least significant bit first, at the widths that a decoder
// reads them: one bit more than the minimum code size after each clear code,
// one more whenever the next table entry needs it, never more than 12.
std::string PackCodes(int minCodeSize, const std::vector<int>& codes) {
  const int clear = 1 << minCodeSize;
  int width = minCodeSize + 1;
  int next = clear + 2;
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= static_cast<std::uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
    if (code == clear) {
      width = minCodeSize + 1;
      next = clear + 2;
    } else if (next < 4097 && ++next > (1 << width) && width < 12) {
      ++width;
    }
  }
  if (count > 0) out += static_cast<char>(bits & 0xFF);
  return out;
}

// A 64 x 65 frame whose literal codes fill the whole 4096-entry table
// without a clear code and go on; `tail` follows the literals.
std::string FullTableFrame(int literals, const std::vector<int>& tail) {
  std::vector<int> codes{4};
  for (int i = 0; i < literals; ++i) codes.push_back(i % 4);
  codes.insert(codes.end(), tail.begin(), tail.end());
  codes.push_back(5);
  return FrameHead(0, 0, 64, 65) + ImageData(2, PackCodes(2, codes));
}

std::string ForeignPicture(const char* format) {
  QImage image(16, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 20, 128));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes.toStdString();
}

// Odd files that still decode, each with its middle frame worth a look.
std::string TableFullWithoutClear() { return ThreeFramesWithMiddle(FullTableFrame(64 * 65, {})); }
std::string MinCodeSizeZero() {
  std::vector<int> codes{1};
  codes.insert(codes.end(), 12, 0);
  codes.push_back(2);
  return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) + ImageData(0, PackCodes(0, codes)));
}
std::string TooManyPixels() {
  return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) + GifBytes().lzw(2, Pixels(8, 6, 1)).bytes());
}
std::string DataAfterEndCode() {
  return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) +
                               ImageData(2, fixture::LzwCodes(2, Pixels(4, 3, 1)) + "\x12\x34\x56\x78\x9A"));
}
std::string NoColourTable() { return GifBytes().header().screen(4, 3, -1).bytes() + Frame(0) + Frame(1) + Frame(2) + ";"; }
std::string IndexesBeyondTheTable() {
  return GifBytes().header().screen(4, 3, 1).palette({kPalette[0], kPalette[1]}).bytes() + Frame(0) + Frame(1) + ";";
}
std::string LargerThanScreen() {
  return ThreeFramesWithMiddle(FrameHead(0, 0, 10, 8) + GifBytes().lzw(2, Pixels(10, 8, 3)).bytes());
}

// ---------------------------------------------------------------------------
// The cases

struct Hostile {
  const char* name;
  std::function<std::string()> bytes;
  int frameBitmaps;   // frame bitmaps in the output folder once the export is over
  const char* cause;  // what the export's message says besides the GIF's path; null: the composite is written too
  bool previewRuns;   // otherwise the preview loop ends quietly
};

void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

const Hostile kHostile[] = {
    {"signature_cut", [] { return Good().substr(0, 4); }, 0, "tronqué", false},
    {"screen_descriptor_cut", [] { return Good().substr(0, 10); }, 0, "incomplet", false},
    {"global_colour_table_cut", [] { return Good().substr(0, 19); }, 0, "incomplet", false},
    {"graphic_control_cut", [] { return Head() + Frame(0).substr(0, 5); }, 0, "tronqué", false},
    {"application_extension_cut", [] { return Head() + GifBytes().loop().bytes().substr(0, 9); }, 0, "tronqué", false},
    {"image_descriptor_cut", [] { return Head() + Frame(0).substr(0, 8 + 6); }, 0, "tronqué", false},
    {"local_colour_table_cut",
     [] { return Head() + GifBytes().gce(-1, 10).image(0, 0, 4, 3, 3, false).palette(kPalette).bytes(); }, 0, "tronqué", false},
    {"lzw_data_cut", [] { return Head() + Frame(0) + Frame(1).substr(0, 8 + 10 + 1 + 1 + 3); }, 1, "tronqué", false},
    {"sub_block_cut",
     [] {
       const std::string big = GifBytes().gce(-1, 10).image(0, 0, 40, 30, -1, false).lzw(2, Pixels(40, 30, 5)).bytes();
       return Head() + Frame(0) + big.substr(0, 8 + 10 + 1 + 256 + 4);
     },
     1, "tronqué", false},
    {"trailer_missing", [] { const std::string good = Good(); return good.substr(0, good.size() - 1); }, 2, "tronqué", false},
    // Code 7 right after the first literal: beyond the next table entry.
    {"bad_lzw_code",
     [] { return Head() + FrameHead(0, 0, 4, 3) + ImageData(2, PackCodes(2, {4, 0, 7, 5})) + Frame(1) + Frame(2) + ";"; },
     0, "trop tôt", true},
    {"lzw_table_full_without_clear", TableFullWithoutClear, 3, nullptr, true},
    // Once the table is full, its last entry again and again: a decoder that
    // redefines the entry each time makes it its own prefix and loops.
    {"lzw_dictionary_loop",
     [] { return ThreeFramesWithMiddle(FullTableFrame(4094, std::vector<int>(33, 4095))); }, 3, nullptr, true},
    // One-bit codes: 0 the only literal, 1 clear, 2 end.
    {"min_code_size_0", MinCodeSizeZero, 3, nullptr, true},
    {"min_code_size_9", [] { return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) + GifBytes().lzw(9, Pixels(4, 3, 1)).bytes()); },
     0, "endommagées", false},
    {"min_code_size_12", [] { return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) + ImageData(12, "\x01\x02\x03")); }, 0, "endommagées", false},
    {"too_few_pixels", [] { return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) + GifBytes().lzw(2, Pixels(3, 2, 1)).bytes()); },
     1, "trop tôt", false},
    {"too_many_pixels", TooManyPixels, 3, nullptr, true},
    {"data_after_end_code", DataAfterEndCode, 3, nullptr, true},
    {"no_colour_table", NoColourTable, 3, nullptr, true},
    {"indexes_beyond_the_table", IndexesBeyondTheTable, 2, nullptr, true},
    {"zero_width_frame", [] { return ThreeFramesWithMiddle(FrameHead(1, 0, 0, 3) + GifBytes().lzw(2, {}).bytes()); }, 0, "est nulle", false},
    {"zero_height_frame", [] { return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 0) + GifBytes().lzw(2, {}).bytes()); }, 0, "est nulle", false},
    {"frame_65535_square", [] { return Head() + FrameHead(0, 0, 65535, 65535) + ImageData(2, "\x44\x01") + Frame(1) + Frame(2) + ";"; },
     0, "dépasse la limite", true},
    {"frame_larger_than_screen", LargerThanScreen, 3, nullptr, true},
    {"frame_outside_screen",
     [] { return ThreeFramesWithMiddle(FrameHead(60000, 65535, 4, 3) + GifBytes().lzw(2, Pixels(4, 3, 3)).bytes()); }, 3, nullptr, true},
    {"ten_thousand_tiny_frames",
     [] {
       std::string bytes = Head();
       for (int k = 0; k < 10000; ++k) bytes += FrameHead(0, 0, 1, 1) + GifBytes().lzw(2, {static_cast<std::uint8_t>(k % 4)}).bytes();
       return bytes + ";";
     },
     10000, nullptr, true},
    {"markers_in_colour_table",
     [] {
       const std::vector<Rgb> palette{{0x00, 0x21, 0xF9}, {0x00, 0x21, 0xF9}, {0x21, 0xF9, 0x04}, {0x00, 0x21, 0xF9}};
       return GifBytes().header().screen(4, 3, 2).palette(palette).bytes() + Frame(0) + Frame(1) + Frame(2) + ";";
     },
     3, nullptr, true},
    // The marker bytes after the end code, inside the last sub-block.
    {"markers_in_lzw_data",
     [] {
       return ThreeFramesWithMiddle(FrameHead(1, 0, 4, 3) +
                                    ImageData(2, fixture::LzwCodes(2, Pixels(4, 3, 1)) + std::string("\x00\x21\xF9\x04\x00", 5)));
     },
     3, nullptr, true},
    // The plain search takes over at the unknown byte; the second image then
    // has no marker before it and goes with the first frame.
    {"unknown_block_between_frames", [] { return ThreeFramesWithMiddle(std::string("\x99").append(Frame(1))); }, 2, nullptr, true},
    // A chunk of one Graphic Control Extension: too short to hold a position.
    {"graphic_controls_back_to_back", [] { return ThreeFramesWithMiddle(GifBytes().gce(-1, 10).bytes() + Frame(1)); }, 0, "trop courte", false},
    {"text_file", [] { return std::string("Ceci n'est pas une image.\nGIF89a, dit-il.\n"); }, 0, "pas un fichier GIF", false},
    {"png_file", [] { return ForeignPicture("PNG"); }, 0, "pas un fichier GIF", false},
    {"jpeg_file", [] { return ForeignPicture("JPEG"); }, 0, "pas un fichier GIF", false},
};

// Each test's folders: the GIF's, the destination and the one the program
// starts in, the last two holding a tmp.gif of the user's.
class HostileFileBase : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath("source");
    QDir(root_.path()).mkpath("dest");
    QDir(root_.path()).mkpath("start");
    source_ = Join(root_.path().toStdString(), "source");
    dest_ = Join(root_.path().toStdString(), "dest");
    // The user's own scratch-named files, where the program starts and beside the GIF.
    const std::string start = Join(root_.path().toStdString(), "start");
    ASSERT_EQ(::chdir(start.c_str()), 0);
    userFiles_ = {Join(start, "tmp.gif"), Join(source_, "tmp.gif")};
    for (const std::string& path : userFiles_) fixture::WriteFile(path, Good());
  }

  void TearDown() override {
    for (const std::string& path : userFiles_) EXPECT_EQ(fixture::ReadFile(path), Good()) << path << " was touched";
    EXPECT_TRUE(FileNames(platform::ScratchFolder()).empty()) << "a scratch file was left behind";
  }

  QTemporaryDir root_;
  std::string source_;
  std::string dest_;
  std::vector<std::string> userFiles_;
};

class HostileFile : public HostileFileBase, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, ExportGivesTheRulesFramesOrAMessageNamingTheFile) {
  const Hostile& hostile = GetParam();
  const std::string gifPath = Join(source_, "anim.gif");
  fixture::WriteFile(gifPath, hostile.bytes());

  Window window;
  window.Export(gifPath, dest_);

  std::set<std::string> expected;
  for (int k = 0; k < hostile.frameBitmaps; ++k) expected.insert(FrameName("anim", k));
  if (hostile.cause != nullptr) {
    ASSERT_EQ(window.failures.size(), 1u);
    const std::string& message = window.failures[0];
    EXPECT_EQ(message.rfind("Impossible d", 0), 0u) << message;
    EXPECT_NE(message.find("« " + gifPath + " »"), std::string::npos) << message;
    EXPECT_NE(message.find(hostile.cause), std::string::npos) << message;
    EXPECT_TRUE(window.shellRequests.empty());
  } else {
    EXPECT_EQ(window.failures, std::vector<std::string>{});
    expected.insert(CompositeName("anim", hostile.frameBitmaps));
    EXPECT_EQ(window.ShellRequestFiles(), std::vector<std::string>{Join(dest_, "anim")});
  }
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  EXPECT_FALSE(window.gif.ExportRunning());

  const std::vector<std::string> written = FileNames(Join(dest_, "anim"));
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), expected);
  if (hostile.frameBitmaps <= 20) {
    for (const std::string& name : written) EXPECT_TRUE(fixture::IsCompleteBitmap(fixture::ReadFile(Join(Join(dest_, "anim"), name)))) << name;
  }
}

TEST_P(HostileFile, PreviewShowsTheFramesOrEndsQuietly) {
  const Hostile& hostile = GetParam();
  const std::string gifPath = Join(source_, "anim.gif");
  fixture::WriteFile(gifPath, hostile.bytes());

  Window window;
  // Enough turns for the loop to show every frame of a three-frame file.
  const bool running = window.PreviewRunsFor(gifPath, 10);

  EXPECT_EQ(running, hostile.previewRuns);
  EXPECT_FALSE(window.gif.PreviewLoopRunning());
  EXPECT_EQ(window.failures, std::vector<std::string>{});
  if (running) {
    EXPECT_FALSE(window.gif.imgTmp->GetPicture().IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFile, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What the readable oddities look like

fixture::FrameSpec Indexed(int width, int height, std::vector<std::uint8_t> indices) {
  fixture::FrameSpec frame = fixture::SolidFrame(0, 0, width, height, 0);
  frame.indices = std::move(indices);
  return frame;
}

QImage LoadBitmap(const std::string& path) {
  QImage image(QString::fromStdString(path), "BMP");
  return image.convertToFormat(QImage::Format_RGB32);
}

struct Readable {
  const char* name;
  std::string (*bytes)();
  std::function<QImage()> middleFrame;  // frame 1 as its bitmap must show it
};

void PrintTo(const Readable& readable, std::ostream* out) { *out << readable.name; }

constexpr QRgb kWhite = 0xFFFFFF;

const Readable kReadable[] = {
    {"lzw_table_full_without_clear", TableFullWithoutClear,
     [] {
       std::vector<std::uint8_t> indices(64 * 65);
       for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 4);
       return fixture::ExpectedFrame(Indexed(64, 65, indices), kPalette, kWhite);
     }},
    {"min_code_size_0", MinCodeSizeZero,
     [] { return fixture::ExpectedFrame(Indexed(4, 3, std::vector<std::uint8_t>(12, 0)), kPalette, kWhite); }},
    {"too_many_pixels", TooManyPixels,
     [] {
       const std::vector<std::uint8_t> all = Pixels(8, 6, 1);
       return fixture::ExpectedFrame(Indexed(4, 3, {all.begin(), all.begin() + 12}), kPalette, kWhite);
     }},
    {"data_after_end_code", DataAfterEndCode,
     [] { return fixture::ExpectedFrame(Indexed(4, 3, Pixels(4, 3, 1)), kPalette, kWhite); }},
    {"no_colour_table_is_black", NoColourTable, [] { return fixture::ExpectedFrame(Indexed(4, 3, Pixels(4, 3, 1)), {}, kWhite); }},
    {"indexes_beyond_the_table_are_black", IndexesBeyondTheTable,
     [] { return fixture::ExpectedFrame(Indexed(4, 3, Pixels(4, 3, 1)), {kPalette[0], kPalette[1]}, kWhite); }},
    {"frame_larger_than_screen", LargerThanScreen,
     [] { return fixture::ExpectedFrame(Indexed(10, 8, Pixels(10, 8, 3)), kPalette, kWhite); }},
};

class ReadableOddity : public HostileFileBase, public testing::WithParamInterface<Readable> {};

TEST_P(ReadableOddity, MiddleFrameBitmapShowsItsPixels) {
  const std::string gifPath = Join(source_, "anim.gif");
  fixture::WriteFile(gifPath, GetParam().bytes());
  Window window;
  window.gif.picCouleur->SetBackColor(platform::ColourFromHex(kWhite));
  window.Export(gifPath, dest_);
  ASSERT_EQ(window.failures, std::vector<std::string>{});
  EXPECT_EQ(LoadBitmap(Join(Join(dest_, "anim"), FrameName("anim", 1))), GetParam().middleFrame());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadableOddity, testing::ValuesIn(kReadable),
                         [](const testing::TestParamInfo<Readable>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Size limits: checked on the sizes that the file announces, before any
// pixel is decoded

std::string OneFrame(int width, int height, const std::string& imageData) {
  return GifBytes().header().screen(1, 1, 2).palette(kPalette).bytes() + FrameHead(0, 0, width, height) + imageData + ";";
}
std::string Solid(int width, int height, std::uint8_t index) {
  return GifBytes().lzw(2, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, index)).bytes();
}

struct SizeCase {
  const char* name;
  int width, height;
  const char* cause;  // null: the frame is exported
};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.name; }

const SizeCase kSizes[] = {
    {"widest", 16384, 1, nullptr},
    {"tallest", 1, 16384, nullptr},
    {"one_column_too_wide", 16385, 1, "dépasse la limite"},
    {"one_row_too_tall", 1, 16385, "dépasse la limite"},
    {"area_too_large", 12000, 12000, "dépasse la limite"},
};

class SizeLimit : public HostileFileBase, public testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLimit, FrameWithinTheLimitsIsExportedOthersAreRefusedByName) {
  const SizeCase& size = GetParam();
  const std::string gifPath = Join(source_, "anim.gif");
  // Data for a small picture only: a refused size must fail before decoding.
  const bool small = std::int64_t{size.width} * size.height <= 16384;
  fixture::WriteFile(gifPath, OneFrame(size.width, size.height, small ? Solid(size.width, size.height, 2) : Solid(4, 4, 2)));

  Window window;
  window.Export(gifPath, dest_);

  const std::string folder = Join(dest_, "anim");
  if (size.cause == nullptr) {
    ASSERT_EQ(window.failures, std::vector<std::string>{});
    const QImage frame = LoadBitmap(Join(folder, FrameName("anim", 0)));
    EXPECT_EQ(frame.size(), QSize(size.width, size.height));
    EXPECT_EQ(frame.pixel(size.width - 1, size.height - 1), qRgb(kPalette[2].r, kPalette[2].g, kPalette[2].b));
    EXPECT_EQ(LoadBitmap(Join(folder, CompositeName("anim", 1))), frame);
  } else {
    ASSERT_EQ(window.failures.size(), 1u);
    EXPECT_NE(window.failures[0].find("« " + gifPath + " »"), std::string::npos) << window.failures[0];
    EXPECT_NE(window.failures[0].find(size.cause), std::string::npos) << window.failures[0];
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeLimit, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(HostileFileBase, FrameAtTheAreaLimitIsDecodedNotRefused) {
  const std::string gifPath = Join(source_, "anim.gif");
  fixture::WriteFile(gifPath, OneFrame(16384, 8192, Solid(4, 4, 2)));
  Window window;
  window.Export(gifPath, dest_);
  ASSERT_EQ(window.failures.size(), 1u);
  EXPECT_NE(window.failures[0].find("« " + gifPath + " »"), std::string::npos) << window.failures[0];
  EXPECT_NE(window.failures[0].find("trop tôt"), std::string::npos) << window.failures[0];
}

TEST_F(HostileFileBase, CompositeBeyondThePixelCapIsRefusedAfterEveryFrameIsWritten) {
  // One cell of the strip is as wide as the widest frame and as tall as the tallest.
  const std::string gifPath = Join(source_, "anim.gif");
  fixture::WriteFile(gifPath, GifBytes().header().screen(1, 1, 2).palette(kPalette).bytes() + FrameHead(0, 0, 16384, 1) +
                                  Solid(16384, 1, 1) + FrameHead(0, 0, 1, 16384) + Solid(1, 16384, 2) + ";");
  Window window;
  window.Export(gifPath, dest_);

  const std::string folder = Join(dest_, "anim");
  ASSERT_EQ(window.failures.size(), 1u);
  const std::string& message = window.failures[0];
  EXPECT_EQ(message.rfind("Impossible d'enregistrer l'image composite « " + Join(folder, CompositeName("anim", 2)) + " »", 0), 0u)
      << message;
  EXPECT_NE(message.find("16384 × 16384"), std::string::npos) << message;
  EXPECT_EQ(FileNames(folder), (std::vector<std::string>{FrameName("anim", 0), FrameName("anim", 1)}));
  const QRgb colour1 = qRgb(kPalette[1].r, kPalette[1].g, kPalette[1].b);
  const QRgb colour2 = qRgb(kPalette[2].r, kPalette[2].g, kPalette[2].b);
  const QImage wide = LoadBitmap(Join(folder, FrameName("anim", 0)));
  const QImage tall = LoadBitmap(Join(folder, FrameName("anim", 1)));
  EXPECT_EQ(wide.size(), QSize(16384, 1));
  EXPECT_EQ(tall.size(), QSize(1, 16384));
  EXPECT_EQ(wide.pixel(16383, 0), colour1);
  EXPECT_EQ(tall.pixel(0, 16383), colour2);
}

}  // namespace
