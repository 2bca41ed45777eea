/*
 * Checks the GIF fixtures against giflib, a separate decoder. EncodeCases() describes files,
 * EncodeGif() turns them into bytes, and Slurped reads these back from memory, so that sizes,
 * colour tables, indexes, extensions and rendered pixels can be compared with the description.
 * Further tests write LZW data and whole files piece by piece with GifBytes; the others check
 * ExpectedFrame(), the palette and pattern generators, file access and the bitmap names.
 */
#include "GifFixture.h"
#include "OutputNames.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace fixture;

namespace {

// The view owns nothing, so the bytes must live until Slurped's constructor ends; nothing is read
// from it after that. The position never passes data.size(), which keeps the subtraction in
// ReadFromMemory() from wrapping round.
struct MemorySource {
  std::string_view data;
  std::size_t at = 0;
};

// A request beyond the end gets what is left: with 10 bytes, 8 of them read, a request for 5
// copies 2 and the next returns 0. giflib takes a short count as a read error, so a truncated file
// makes Slurped throw.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  const std::size_t count = std::min<std::size_t>(length, source->data.size() - source->at);
  std::memcpy(buffer, source->data.data() + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

struct DecoderCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// giflib 5.2.1's DGifSlurp stores interlaced images with their rows already in display order.
class Slurped {
 public:
  // Decodes the whole file at once. giflib keeps the address of source_ as UserData, and source_
  // is declared before gif_, so it outlives the decoder. When DGifSlurp fails, gif_ is already a
  // constructed member, so the throw still closes the decoder.
  explicit Slurped(std::string_view bytes) : source_{bytes} {
    int error = 0;
    gif_.reset(DGifOpen(&source_, ReadFromMemory, &error));
    if (!gif_) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
    if (DGifSlurp(gif_.get()) == GIF_ERROR)
      throw std::runtime_error(std::string("DGifSlurp: ") + GifErrorString(gif_->Error));
  }
  const GifFileType* operator->() const { return gif_.get(); }

  std::vector<uint8_t> indices(int image) const {
    const SavedImage& saved = gif_->SavedImages[image];
    return {saved.RasterBits, saved.RasterBits + saved.ImageDesc.Width * saved.ImageDesc.Height};
  }

  // The data of each extension with this label before the image, its sub-blocks joined.
  std::vector<std::string> extensions(int image, int label) const {
    std::vector<std::string> found;
    const SavedImage& saved = gif_->SavedImages[image];
    // giflib stores the first sub-block under the extension's label and the following ones as
    // continuations. A comment of 303 bytes thus comes as blocks of 255 and 48 and is joined to
    // one string. The flag keeps the continuations of other extensions out, and makes sure that
    // found.back() exists.
    bool inside = false;
    for (int i = 0; i < saved.ExtensionBlockCount; ++i) {
      const ExtensionBlock& block = saved.ExtensionBlocks[i];
      const std::string data(reinterpret_cast<const char*>(block.Bytes), block.ByteCount);
      if (block.Function == CONTINUE_EXT_FUNC_CODE) {
        if (inside) found.back() += data;
      } else {
        inside = block.Function == label;
        if (inside) found.push_back(data);
      }
    }
    return found;
  }

  // What the decoded file shows for one image: its colour map, and transparency from its GCE.
  QImage render(int image, QRgb background) const {
    const SavedImage& saved = gif_->SavedImages[image];
    const ColorMapObject* map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif_->SColorMap;
    GraphicsControlBlock gcb{};
    // In a zeroed block the transparent index would be 0, a real colour; an image without a
    // graphic control extension must have none.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif_.get(), image, &gcb);
    const int transparent = gcb.TransparentColor;
    QImage out(saved.ImageDesc.Width, saved.ImageDesc.Height, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        const int index = saved.RasterBits[y * out.width() + x];
        // The transparent index is tested before the table, so it shows the background even when
        // it lies beyond the last colour. Another index past the table becomes black, the same
        // rule that the ExpectedFrame test checks.
        if (index == transparent) {
          out.setPixel(x, y, 0xFF000000U | background);
        } else if (index < map->ColorCount) {
          const GifColorType c = map->Colors[index];
          out.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
        } else {
          out.setPixel(x, y, qRgb(0, 0, 0));
        }
      }
    return out;
  }

 private:
  MemorySource source_;
  std::unique_ptr<GifFileType, DecoderCloser> gif_;
};

// A decoded colour table holds the given colours first, padded with black to a power of two.
void ExpectColourTable(const ColorMapObject* map, const std::vector<Rgb>& palette) {
  ASSERT_NE(map, nullptr);
  // Doubling from 2 gives the smallest table that holds the palette: 17 colours need 32 entries,
  // of which 17 to 31 must be black, and a single colour still gets 2. A failed ASSERT here ends
  // only this function; the calling test goes on.
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  ASSERT_EQ(map->ColorCount, size);
  for (int i = 0; i < size; ++i) {
    const Rgb want = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
    EXPECT_EQ(map->Colors[i].Red, want.r) << "entry " << i;
    EXPECT_EQ(map->Colors[i].Green, want.g) << "entry " << i;
    EXPECT_EQ(map->Colors[i].Blue, want.b) << "entry " << i;
  }
}

FrameSpec With(FrameSpec frame, const std::function<void(FrameSpec&)>& change) {
  change(frame);
  return frame;
}

struct EncodeCase {
  const char* name;
  GifSpec spec;
};

std::vector<EncodeCase> EncodeCases() {
  std::vector<EncodeCase> cases;

  GifSpec offsets{.screenWidth = 20, .screenHeight = 15, .globalPalette = TestPalette(5)};
  offsets.frames = {PatternFrame(3, 2, 7, 5, 1, 5), With(SolidFrame(0, 0, 20, 15, 4), [](FrameSpec& f) { f.delay = 250; })};
  cases.push_back({"offsets", offsets});

  GifSpec local{.screenWidth = 9, .screenHeight = 9, .globalPalette = TestPalette(4)};
  local.frames = {
      With(PatternFrame(1, 1, 8, 8, 2, 17), [](FrameSpec& f) { f.localPalette = TestPalette(17, 3); }),
      PatternFrame(0, 0, 9, 9, 3, 4)};
  cases.push_back({"local palette", local});

  GifSpec localOnly{.screenWidth = 6, .screenHeight = 4};
  localOnly.frames = {With(PatternFrame(0, 0, 6, 4, 4, 3), [](FrameSpec& f) { f.localPalette = TestPalette(3, 1); })};
  cases.push_back({"no global palette", localOnly});

  GifSpec transparency{.screenWidth = 8, .screenHeight = 6, .globalPalette = TestPalette(16)};
  transparency.frames = {With(PatternFrame(0, 0, 8, 6, 5, 16), [](FrameSpec& f) {
                           f.transparentIndex = 2;
                           f.disposal = 1;
                           f.delay = 0;
                         }),
                         With(PatternFrame(2, 1, 5, 4, 6, 16), [](FrameSpec& f) {
                           f.transparentIndex = 15;
                           f.disposal = 2;
                         })};
  cases.push_back({"transparency", transparency});

  // Interlaced rows come in four passes: from row 0 and from row 4 in steps of 8, from row 2 in
  // steps of 4, then the odd rows. With 19 rows every pass has some; with 3 the second pass is
  // empty.
  GifSpec interlaced{.screenWidth = 5, .screenHeight = 19, .globalPalette = TestPalette(256)};
  interlaced.frames = {With(PatternFrame(0, 0, 5, 19, 7, 256), [](FrameSpec& f) { f.interlaced = true; }),
                       With(PatternFrame(1, 0, 3, 3, 8, 256), [](FrameSpec& f) { f.interlaced = true; })};
  cases.push_back({"interlaced", interlaced});

  // The transparent index set here has no extension to carry it, so index 1 must keep its colour
  // in the decoded file.
  GifSpec noGce{.screenWidth = 4, .screenHeight = 4, .globalPalette = TestPalette(2)};
  noGce.frames = {With(PatternFrame(0, 0, 4, 4, 9, 2), [](FrameSpec& f) {
                    f.withGraphicControl = false;
                    f.transparentIndex = 1;
                  }),
                  SolidFrame(1, 1, 2, 2, 3)};  // index 3 lies beyond the 2-colour table
  cases.push_back({"no graphic control", noGce});

  GifSpec gif87{.screenWidth = 3, .screenHeight = 2, .globalPalette = TestPalette(7), .gif89 = false};
  gif87.frames = {With(PatternFrame(0, 0, 3, 2, 10, 7), [](FrameSpec& f) { f.withGraphicControl = false; })};
  cases.push_back({"GIF87a", gif87});

  // The comment's 303 bytes don't fit in one sub-block, which holds 255 at most, so it must be
  // split when written and joined when read.
  GifSpec extras{.screenWidth = 2, .screenHeight = 2, .globalPalette = TestPalette(4), .loopExtension = true,
                 .comment = std::string(300, 'c') + "end"};
  extras.frames = {PatternFrame(0, 0, 2, 2, 11, 4)};
  cases.push_back({"loop and comment", extras});

  return cases;
}

TEST(EncodeGif, DecodesToTheFramesItWasGiven) {
  for (const EncodeCase& c : EncodeCases()) {
    SCOPED_TRACE(c.name);
    const GifSpec& spec = c.spec;
    const std::string bytes = EncodeGif(spec);
    EXPECT_EQ(bytes.substr(0, 6), spec.gif89 ? "GIF89a" : "GIF87a");
    EXPECT_EQ(bytes.back(), ';');

    const Slurped gif(bytes);
    EXPECT_EQ(gif->SWidth, spec.screenWidth);
    EXPECT_EQ(gif->SHeight, spec.screenHeight);
    if (spec.globalPalette.empty())
      EXPECT_EQ(gif->SColorMap, nullptr);
    else
      ExpectColourTable(gif->SColorMap, spec.globalPalette);
    ASSERT_EQ(gif->ImageCount, static_cast<int>(spec.frames.size()));

    for (int i = 0; i < gif->ImageCount; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const FrameSpec& frame = spec.frames[i];
      const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
      EXPECT_EQ(desc.Left, frame.left);
      EXPECT_EQ(desc.Top, frame.top);
      EXPECT_EQ(desc.Width, frame.width);
      EXPECT_EQ(desc.Height, frame.height);
      EXPECT_EQ(desc.Interlace, frame.interlaced);
      if (frame.localPalette.empty())
        EXPECT_EQ(desc.ColorMap, nullptr);
      else
        ExpectColourTable(desc.ColorMap, frame.localPalette);
      EXPECT_EQ(gif.indices(i), frame.indices);

      const auto gces = gif.extensions(i, GRAPHICS_EXT_FUNC_CODE);
      ASSERT_EQ(gces.size(), frame.withGraphicControl ? 1u : 0u);
      if (frame.withGraphicControl) {
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifExtensionToGCB(gces[0].size(), reinterpret_cast<const GifByteType*>(gces[0].data()), &gcb),
                  GIF_OK);
        EXPECT_EQ(gcb.TransparentColor, frame.transparentIndex);
        EXPECT_EQ(gcb.DelayTime, frame.delay);
        EXPECT_EQ(gcb.DisposalMode, frame.disposal);
      }

      const QRgb background = 0x123456;
      // Compares two separate ways to the picture: one from the specification, one from the
      // decoded bytes through render(). Index 3 over the two-colour table, for instance, must come
      // out black in both.
      EXPECT_EQ(ExpectedFrame(frame, spec.globalPalette, background), gif.render(i, background));
    }

    using Strings = std::vector<std::string>;
    // giflib attaches extensions to the image that follows them, so those written ahead of the
    // frames are found at image 0. The 14 bytes are the 11 of the identifier and a sub-block of 3;
    // the explicit length keeps the zero bytes.
    EXPECT_EQ(gif.extensions(0, APPLICATION_EXT_FUNC_CODE),
              spec.loopExtension ? Strings{std::string("NETSCAPE2.0\x01\x00\x00", 14)} : Strings{});
    EXPECT_EQ(gif.extensions(0, COMMENT_EXT_FUNC_CODE), spec.comment.empty() ? Strings{} : Strings{spec.comment});
  }
}

TEST(EncodeGif, IsDeterministic) {
  for (const EncodeCase& c : EncodeCases()) EXPECT_EQ(EncodeGif(c.spec), EncodeGif(c.spec)) << c.name;
}

TEST(EncodeGif, RejectsFramesItCannotWrite) {
  const auto oneFrame = [](std::vector<Rgb> global, FrameSpec frame) {
    GifSpec spec{.screenWidth = 4, .screenHeight = 4, .globalPalette = std::move(global)};
    spec.frames = {std::move(frame)};
    return spec;
  };
  // Each specification breaks one rule. The index too wide is 4: three colours pad to a table of
  // four, whose indexes take two bits, while index 3 over a two-colour table is accepted in the
  // cases above.
  const std::vector<std::pair<const char*, GifSpec>> cases = {
      {"no palette at all", oneFrame({}, SolidFrame(0, 0, 2, 2, 0))},
      {"too few indexes", oneFrame(TestPalette(2), With(SolidFrame(0, 0, 2, 2, 0), [](FrameSpec& f) { f.indices.pop_back(); }))},
      {"index too wide", oneFrame(TestPalette(3), SolidFrame(0, 0, 2, 2, 4))},
      {"empty frame", oneFrame(TestPalette(2), SolidFrame(0, 0, 0, 3, 0))},
      {"palette too big", oneFrame(std::vector<Rgb>(257, Rgb{1, 2, 3}), SolidFrame(0, 0, 1, 1, 0))},
  };
  for (const auto& [name, spec] : cases) EXPECT_THROW(EncodeGif(spec), std::runtime_error) << name;
}

TEST(ExpectedFrame, MapsIndexesToColours) {
  const std::vector<Rgb> global = {{1, 2, 3}, {4, 5, 6}};
  // Row by row the indexes give the first colour, the background, black because index 2 lies past
  // the two colours, and the background again.
  FrameSpec frame{.width = 2, .height = 2, .indices = {0, 1, 2, 1}, .transparentIndex = 1};
  const QImage image = ExpectedFrame(frame, global, 0xA0B0C0);
  EXPECT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(0, 0), 0xFF010203U);
  EXPECT_EQ(image.pixel(1, 0), 0xFFA0B0C0U);
  EXPECT_EQ(image.pixel(0, 1), 0xFF000000U);
  EXPECT_EQ(image.pixel(1, 1), 0xFFA0B0C0U);

  frame.withGraphicControl = false;
  EXPECT_EQ(ExpectedFrame(frame, global, 0xA0B0C0).pixel(1, 0), 0xFF040506U);

  // The local palette replaces the global one as a whole: index 2, black a moment ago, now has its
  // third entry.
  frame.localPalette = {{7, 8, 9}, {10, 11, 12}, {13, 14, 15}};
  EXPECT_EQ(ExpectedFrame(frame, global, 0xA0B0C0).pixel(0, 1), 0xFF0D0E0FU);
}

TEST(TestPalette, GivesDistinctColoursWithoutPureRed) {
  for (int seed = 0; seed < 256; ++seed) {
    const std::vector<Rgb> palette = TestPalette(256, seed);
    ASSERT_EQ(palette.size(), 256u);
    std::vector<uint32_t> packed;
    for (Rgb c : palette) packed.push_back(c.r << 16 | c.g << 8 | c.b);
    std::sort(packed.begin(), packed.end());
    EXPECT_EQ(std::adjacent_find(packed.begin(), packed.end()), packed.end()) << "seed " << seed;
    EXPECT_FALSE(std::binary_search(packed.begin(), packed.end(), 0xFF0000U)) << "seed " << seed;
  }
}

TEST(PatternFrame, StaysInsideThePaletteAndVaries) {
  const FrameSpec frame = PatternFrame(2, 3, 16, 8, 4, 5);
  EXPECT_EQ(frame.left, 2);
  EXPECT_EQ(frame.top, 3);
  ASSERT_EQ(frame.indices.size(), 16u * 8u);
  EXPECT_LT(*std::max_element(frame.indices.begin(), frame.indices.end()), 5);
  for (int value = 0; value < 5; ++value)
    EXPECT_NE(std::find(frame.indices.begin(), frame.indices.end(), value), frame.indices.end()) << value;
  EXPECT_NE(frame.indices, PatternFrame(2, 3, 16, 8, 5, 5).indices);
}

struct LzwCase {
  const char* name;
  int minCodeSize;
  int width, height;
  std::function<uint8_t(int)> pixel;  // index of the n-th pixel
};

TEST(GifBytes, LzwDataDecodesToItsIndexes) {
  // Gives a pixel function over one row of pattern pixels, with the number of colours also serving
  // as the seed. The lambda owns its copy of the indexes, so it can outlive this call; the size
  // must cover width times height of the case.
  const auto noise = [](int colours, int size) {
    return [indices = PatternFrame(0, 0, size, 1, colours, colours).indices](int n) { return indices[n]; };
  };
  // One long run makes a decoder meet codes that it is only just defining. In the runs of 50 the
  // values wrap at 256: run 37 would have 259 and is stored as 3.
  const std::vector<LzwCase> cases = {
      {"single pixel", 2, 1, 1, [](int) { return uint8_t{3}; }},
      {"black and white", 2, 37, 11, [](int n) { return static_cast<uint8_t>(n % 3 == 0); }},
      {"one long run", 8, 300, 300, [](int) { return uint8_t{200}; }},
      {"runs of 50 filling the table", 8, 400, 300, [](int n) { return static_cast<uint8_t>(n / 50 * 7); }},
      {"short runs", 4, 123, 45, [](int n) { return static_cast<uint8_t>(n / 3 % 16); }},
      {"noise in 4 colours", 2, 200, 150, noise(4, 200 * 150)},
      {"noise in 32 colours", 5, 150, 120, noise(32, 150 * 120)},
      {"noise in 256 colours", 8, 170, 90, noise(256, 170 * 90)},
      {"256-colour ramp", 8, 256, 40, [](int n) { return static_cast<uint8_t>(n); }},
  };
  for (const LzwCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> indices(static_cast<std::size_t>(c.width) * c.height);
    for (std::size_t n = 0; n < indices.size(); ++n) indices[n] = c.pixel(static_cast<int>(n));

    GifBytes file;
    file.header().screen(c.width, c.height, c.minCodeSize).palette(TestPalette(1 << c.minCodeSize));
    file.image(0, 0, c.width, c.height, -1, false).lzw(c.minCodeSize, indices).trailer();

    const Slurped gif(file.bytes());
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif.indices(0), indices);
  }
}

TEST(GifBytes, LzwDataUsesSubBlocksOfAtMost255Bytes) {
  const FrameSpec frame = PatternFrame(0, 0, 64, 64, 1, 256);
  const std::string data = GifBytes().lzw(8, frame.indices).bytes();
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[0], 8);
  std::string codes;
  std::size_t at = 1;
  // Walks the sub-blocks by their length bytes: one of 255 at position 1 puts the next length at
  // 257. The cast matters where char is signed, as 255 would be read as -1 and become a huge
  // length. The loop should stop at the zero terminator, the last byte.
  while (at < data.size() && data[at] != 0) {
    const std::size_t length = static_cast<uint8_t>(data[at]);
    ASSERT_LE(at + 1 + length, data.size());
    codes += data.substr(at + 1, length);
    at += 1 + length;
  }
  EXPECT_EQ(at, data.size() - 1);
  EXPECT_EQ(codes, LzwCodes(8, frame.indices));
  EXPECT_GT(codes.size(), 255u * 3);
}

TEST(GifBytes, AssemblesAFileGiflibReads) {
  FrameSpec frame = PatternFrame(0, 0, 4, 10, 12, 8);
  const std::vector<Rgb> global = TestPalette(4, 1);
  const std::vector<Rgb> local = TestPalette(8, 2);
  GifBytes file;
  file.header(true).screen(10, 12, 2).palette(global).loop(3).comment("made by hand");
  file.gce(5, 77, 2).image(2, 1, 4, 10, 3, true).palette(local);
  // The rows are written in interlaced order, for ten rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. giflib
  // puts them back, so the indexes read must equal the frame's own.
  file.lzw(3, InterlacedOrder(frame.indices, 4, 10)).trailer();

  const Slurped gif(file.bytes());
  EXPECT_EQ(gif->SWidth, 10);
  EXPECT_EQ(gif->SHeight, 12);
  ExpectColourTable(gif->SColorMap, global);
  ASSERT_EQ(gif->ImageCount, 1);
  const GifImageDesc& desc = gif->SavedImages[0].ImageDesc;
  EXPECT_EQ(desc.Left, 2);
  EXPECT_EQ(desc.Top, 1);
  EXPECT_EQ(desc.Width, 4);
  EXPECT_EQ(desc.Height, 10);
  EXPECT_TRUE(desc.Interlace);
  ExpectColourTable(desc.ColorMap, local);
  EXPECT_EQ(gif.indices(0), frame.indices);

  // The packed byte 9 is disposal 2 shifted left by two, plus 1 for the transparency flag; then
  // come the delay 77 with its low byte first, and index 5.
  EXPECT_EQ(gif.extensions(0, GRAPHICS_EXT_FUNC_CODE), std::vector<std::string>{std::string("\x09\x4D\x00\x05", 4)});
  EXPECT_EQ(gif.extensions(0, APPLICATION_EXT_FUNC_CODE),
            std::vector<std::string>{std::string("NETSCAPE2.0\x01\x03\x00", 14)});
  EXPECT_EQ(gif.extensions(0, COMMENT_EXT_FUNC_CODE), std::vector<std::string>{"made by hand"});
}

TEST(Files, WriteThenReadGivesTheSameBytes) {
  const std::string path = testing::TempDir() + "fixture_selftest.bin";
  const std::string bytes = EncodeGif(EncodeCases()[0].spec) + std::string("\0\r\n\x1a", 4);
  WriteFile(path, bytes);
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_THROW(ReadFile(path + ".missing"), std::runtime_error);
}

TEST(OutputNames, FrameOfBitmapReadsBackOnlyTheNamesTheTableSpells) {
  for (const auto& [frame, name] : kAnimFrames) EXPECT_EQ(FrameOfBitmap("anim", name), frame) << name;
  EXPECT_EQ(FrameOfBitmap("one", FrameBitmap("one", 100)), 100);
  // These names are close to valid ones: a zero too many or too few, letters or a space after the
  // digits, a second space, capitals, another base name, a further suffix. Reading the number
  // alone would let some of them pass.
  for (const char* name : {"anim 0100.bmp", "anim 10.bmp", "anim 1234 .bmp", "anim 12a.bmp", "anim (3vues).bmp",
                           "anim  001.bmp", "anim 001.BMP", "other 001.bmp", "anim 001.bmp.part"}) {
    EXPECT_EQ(FrameOfBitmap("anim", name), -1) << name;
  }
}

}  // namespace
