/*
 * Checks, on byte strings built in memory, how a file is cut at its frame markers into a header
 * and chunks, and how frame positions and output names are derived. Positions are written counting
 * from 1 in the first tests, and Bytes and FromOne turn them into zero-based values before they
 * are compared. Those tests use patterned bytes that are no GIF at all, so they pin down the plain
 * marker search and the cutting arithmetic alone. The later FrameStarts tests encode real GIFs and
 * check which frame starts come from following the blocks and which from the plain search.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ByteRules.h"
#include "GifFixture.h"
#include "GifLayout.h"

using frames::ByteRange;
using frames::CutPlan;

namespace {

// Bytes first..last counted from 1, both included.
ByteRange Bytes(std::size_t first, std::size_t last) { return {first - 1, last}; }

// `length` bytes holding no 0x00, so no frame marker, except the markers
// placed with their 0x00 at the given positions counted from 1.
std::string BytesWithMarkersAt(std::size_t length, const std::vector<std::size_t>& markers) {
  std::string bytes(length, '\0');
  // The formula gives 1 to 250 and never 0. Since 37 and 250 share no factor, the values repeat
  // only after 250 bytes, so a range shifted by one byte holds different bytes.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(1 + (i * 37) % 250);
  // A marker starting in the last two bytes makes replace lengthen the string; the substr below
  // cuts it back to `length`.
  for (std::size_t m : markers) bytes.replace(m - 1, 3, frames::kFrameMarker);
  return bytes.substr(0, length);
}

// A position of 0 would wrap round to a huge value, so the lists given here must count from 1.
std::vector<std::size_t> FromOne(const std::vector<std::size_t>& positions) {
  std::vector<std::size_t> fromZero;
  for (std::size_t p : positions) fromZero.push_back(p - 1);
  return fromZero;
}

// A marker's first two bytes close one range and its 0xF9 opens the next. The marker at 40 takes
// bytes 40 to 42, so the header ends at 41 and the first chunk starts at 42. The last chunk stops
// two bytes before the end of the file, at 498.
TEST(WorkedExample, CutsFiveHundredBytesWithMarkersAt40_200_350) {
  const std::string file = BytesWithMarkersAt(500, {40, 200, 350});
  const CutPlan plan = frames::PlanCuts(file);

  EXPECT_EQ(frames::FindFrameMarkers(file), FromOne({40, 200, 350}));
  EXPECT_EQ(plan.header, Bytes(1, 41));
  ASSERT_EQ(plan.loopChunks, (std::vector<ByteRange>{Bytes(42, 201), Bytes(202, 351)}));
  ASSERT_EQ(plan.lastChunk, Bytes(352, 498));
  EXPECT_EQ(plan.frameCount, 3);

  // A scratch file is the header followed by one chunk. For frame 1 that is 41 + 150 = 191 bytes,
  // for frame 2 it is 41 + 147 = 188.
  const std::string frame0 = frames::ScratchBytes(file, plan.header, plan.loopChunks[0]);
  const std::string frame1 = frames::ScratchBytes(file, plan.header, plan.loopChunks[1]);
  const std::string frame2 = frames::ScratchBytes(file, plan.header, *plan.lastChunk);
  EXPECT_EQ(frame0, file.substr(0, 201));
  EXPECT_EQ(frame1, file.substr(0, 41) + file.substr(201, 150));
  EXPECT_EQ(frame1.size(), 191u);
  EXPECT_EQ(frame2, file.substr(0, 41) + file.substr(351, 147));
  EXPECT_EQ(frame2.size(), 188u);

  // Bytes 210 to 213 of the file are EA 15 3A 5F, bytes 360 to 363 are 22 47 6C 91.
  const std::string_view contents(file);
  // Neither chunk holds blocks that can be followed: the first has 0xE1 after its 0xF9, a
  // sub-block of 225 bytes in a chunk of 150. The position therefore comes from chunk bytes 9 to
  // 12, which are file bytes 210 to 213 since the chunk starts at 202.
  EXPECT_EQ(frames::ReadFrameOffset(contents.substr(201, 150)), (frames::FrameOffset{0x15EA, 0x5F3A}));
  EXPECT_EQ(frames::ReadFrameOffset(contents.substr(351, 147)), (frames::FrameOffset{0x4722, 0x916C}));
}

// One file to cut and the whole plan expected for it. An empty lastChunk means that nothing is
// left after the header or the last loop chunk, which is not the same as an empty range.
struct CutCase {
  const char* name;
  std::size_t length;
  std::vector<std::size_t> markers;  // counted from 1
  ByteRange header;
  std::vector<ByteRange> loopChunks;
  std::optional<ByteRange> lastChunk;
  int frameCount;
};

// Lets googletest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// The instantiated suite is called Files/Cuts, so the plain TEST(Cuts, ...) further down belongs
// to a different suite and needs no parameter.
class Cuts : public testing::TestWithParam<CutCase> {};

TEST_P(Cuts, GiveTheHeaderChunksAndCount) {
  const CutCase& c = GetParam();
  const std::string file = BytesWithMarkersAt(c.length, c.markers);
  // Stops here if the pattern gave a marker too many or too few, since the plan would then be
  // compared with the wrong expectation.
  ASSERT_EQ(frames::FindFrameMarkers(file), FromOne(c.markers));
  const CutPlan plan = frames::PlanCuts(file);
  EXPECT_EQ(plan.header, c.header);
  EXPECT_EQ(plan.loopChunks, c.loopChunks);
  EXPECT_EQ(plan.lastChunk, c.lastChunk);
  EXPECT_EQ(plan.frameCount, c.frameCount);
}

// The last chunk runs from the last marker's 0xF9 to two bytes before the end, and is absent when
// that range is empty. In 30 bytes it must end at 28: a marker at 26 has its 0xF9 at 28 and leaves
// one byte, a marker at 27 has it at 29 and leaves none. The frame count stays 2 in both cases.
// Without a marker the header is the first byte alone, or nothing for an empty file, and the count
// is still 1.
INSTANTIATE_TEST_SUITE_P(
    Files, Cuts,
    testing::Values(
        // Without a marker the one frame is the whole file less its last two bytes.
        CutCase{"NoMarker", 10, {}, Bytes(1, 1), {}, Bytes(2, 8), 1},
        CutCase{"NoMarkerFourBytes", 4, {}, Bytes(1, 1), {}, Bytes(2, 2), 1},
        CutCase{"OneMarker", 20, {5}, Bytes(1, 6), {}, Bytes(7, 18), 1},
        CutCase{"Empty", 0, {}, ByteRange{0, 0}, {}, std::nullopt, 1},
        CutCase{"OneByte", 1, {}, Bytes(1, 1), {}, std::nullopt, 1},
        CutCase{"TwoBytes", 2, {}, Bytes(1, 1), {}, std::nullopt, 1},
        CutCase{"ThreeBytes", 3, {}, Bytes(1, 1), {}, std::nullopt, 1},
        // The last marker's 0xF9 in the file's last, second-to-last and third-to-last byte.
        CutCase{"LastMarkerEndsTheFile", 30, {5, 28}, Bytes(1, 6), {Bytes(7, 29)}, std::nullopt, 2},
        CutCase{"LastMarkerOneByteBeforeTheEnd", 30, {5, 27}, Bytes(1, 6), {Bytes(7, 28)}, std::nullopt, 2},
        CutCase{"LastMarkerTwoBytesBeforeTheEnd", 30, {5, 26}, Bytes(1, 6), {Bytes(7, 27)}, Bytes(28, 28), 2},
        CutCase{"TwoMarkersTenBytesApart", 40, {5, 15}, Bytes(1, 6), {Bytes(7, 16)}, Bytes(17, 38), 2},
        CutCase{"AdjacentMarkers", 20, {5, 8}, Bytes(1, 6), {Bytes(7, 9)}, Bytes(10, 18), 2}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// With a single chunk, header and chunk are neighbours, so joining them gives back the start of
// the file: 1 + 17 bytes without a marker, 6 + 12 with the marker at 5, both 18 of 20.
TEST(Cuts, ScratchFilesOfOneMarkerAndOfNoMarkerAreTheFileLessItsLastTwoBytes) {
  for (const std::vector<std::size_t>& markers : {std::vector<std::size_t>{}, std::vector<std::size_t>{5}}) {
    const std::string file = BytesWithMarkersAt(20, markers);
    const CutPlan plan = frames::PlanCuts(file);
    ASSERT_TRUE(plan.lastChunk);
    EXPECT_EQ(frames::ScratchBytes(file, plan.header, *plan.lastChunk), file.substr(0, 18));
  }
}

// Four position bytes, left before top, and the offset they must give.
struct OffsetCase {
  std::vector<unsigned char> leftTop;  // chunk bytes 9 to 12
  frames::FrameOffset expected;
};

// The cases with 0x80 and 0xFF in the high byte would come out negative if read as signed 16-bit
// numbers: 00 80 must be 32768, not -32768.
TEST(FrameOffset, ReadsBytes9To12LowByteFirstWithoutSign) {
  const OffsetCase cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, {0, 0}},
      {{0x34, 0x12, 0x02, 0x01}, {0x1234, 0x0102}},
      {{0x00, 0x80, 0xFF, 0xFF}, {32768, 65535}},
      {{0xFF, 0x7F, 0x80, 0x00}, {32767, 128}},
  };
  for (const OffsetCase& c : cases) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. These 8 bytes are the rest of a Graphic Control Extension and the 0x2C of an image
    // descriptor, so the left position starts at byte 9.
    std::string chunk("\xF9\x04\x00\x0A\x00\x00\x00\x2C", 8);
    for (unsigned char b : c.leftTop) chunk.push_back(static_cast<char>(b));
    chunk.append("\x05\x00\x06\x00", 4);
    EXPECT_EQ(frames::ReadFrameOffset(chunk), c.expected);
    // Twelve bytes are just enough, as the top position ends with byte 12.
    EXPECT_EQ(frames::ReadFrameOffset(std::string_view(chunk).substr(0, 12)), c.expected);
  }
}

TEST(FrameOffset, ChunkShorterThanTwelveBytesIsRefused) {
  const std::string bytes(11, '\x01');
  // 11 is the longest length that is refused; the test above reads a chunk of 12.
  for (std::size_t length : {0, 1, 10, 11}) {
    EXPECT_EQ(frames::ReadFrameOffset(std::string_view(bytes).substr(0, length)), std::nullopt) << length;
  }
}

// A frame's chunk as the cut gives it: the Graphic Control label and the rest
// of its extension, `between` (other blocks), an image descriptor at left
// 0x0102 and top 0x0304, image data, and the 0x21 of the next marker.
std::string ChunkWith(std::string_view between, std::string_view descriptor = std::string_view("\x2C\x02\x01\x04\x03\x05\x00\x06\x00\x00", 10)) {
  // Both literals carry explicit lengths because of their zero bytes. The tail is a code size, a
  // sub-block of two bytes, its terminator and the 0x21.
  return std::string("\xF9\x04\x00\x0A\x00\x00\x00", 7).append(between).append(descriptor).append("\x02\x02\x44\x01\x00\x21", 6);
}

TEST(FrameOffset, ReadsTheImageDescriptorBehindOtherBlocksAndBytes9To12WhereTheBlocksCannotBeFollowed) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes. The literal is split before "abc" because a, b and c are
  // hexadecimal digits and would otherwise be taken into the \x03 escape.
  const std::string comment = "\x21\xFE\x03" "abc" "\x00"s;
  const std::string application = "\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00"s;
  const std::string plainText = "\x21\x01\x0C" + std::string(12, '\x20') + "\x02" "hi" "\x00"s;
  const frames::FrameOffset descriptor{0x0102, 0x0304};
  struct Case {
    const char* name;
    std::string chunk;
    std::optional<frames::FrameOffset> expected;
  };
  // While the blocks can be followed, the descriptor's own position counts, wherever it lies. When
  // a block is unknown, overruns the chunk or is cut off, bytes 9 to 12 are read as they stand.
  // With 0x99 at byte 8 the descriptor has moved on by one, so its 2C 02 is read as left 0x022C.
  // The last case shows that the minimum of 12 bytes holds even when a complete position could be
  // found in 11.
  const Case cases[] = {
      {"descriptor right after the extension", ChunkWith(""), descriptor},
      {"a comment between", ChunkWith(comment), descriptor},
      {"an application extension between", ChunkWith(application), descriptor},
      {"a comment, an application extension and plain text between", ChunkWith(comment + application + plainText), descriptor},
      {"an extension without data between", ChunkWith("\x21\xFE\x00"s), descriptor},
      {"a descriptor with a high byte of 128 or more", ChunkWith(comment, "\x2C\x00\x80\xFF\xFF\x05\x00\x06\x00\x00"s),
       frames::FrameOffset{32768, 65535}},
      // Bytes 9 to 12 are 2C 02 01 04.
      {"an unknown block after the extension", ChunkWith("\x99"s), frames::FrameOffset{0x022C, 0x0401}},
      // Bytes 9 to 12 are FE 40 'a' 'b'.
      {"a sub-block running past the chunk", ChunkWith("\x21\xFE\x40" "ab"s, ""), frames::FrameOffset{0x40FE, 0x6261}},
      {"the graphic control's own block running past the chunk", "\xF9\x40\x00\x0A\x00\x00\x00\x2C\x07\x00\x08\x00"s,
       frames::FrameOffset{7, 8}},
      // Bytes 9 to 12 are FE 03 'a' 'b'.
      {"a descriptor cut before its top position", ChunkWith(comment, "\x2C\x02\x01\x04"s).substr(0, 7 + 6 + 4),
       frames::FrameOffset{0x03FE, 0x6261}},
      {"fewer than 12 bytes, though they hold a descriptor", "\xF9\x00\x2C\x02\x01\x04\x03\x05\x00\x06\x00"s,
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(frames::ReadFrameOffset(c.chunk), c.expected) << c.name;
}

// Characters are counted, not bytes, and no dot is looked for: "ab€d" has four characters in six
// bytes and leaves an empty name.
TEST(Names, BaseNameDropsTheLastFourCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"anim.gif", "anim"}, {".gif", ""}, {"", ""}, {"a.b.gif", "a.b"}, {"été.gif", "été"}, {"x.gïf", "x"}, {"ab€d", ""},
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(frames::CutBaseName(name), base) << name;
  // One to three characters give no name, although the empty name is accepted above. "é€" takes
  // five bytes in UTF-8 but is only two characters.
  for (const char* name : {"a", "ab", "abc", "é€"}) EXPECT_EQ(frames::CutBaseName(name), std::nullopt) << name;
}

// Three is a minimum width: 7 is padded to 007, while 1000 keeps its four digits.
TEST(Names, FrameNumbersHaveAtLeastThreeDigits) {
  const std::pair<int, const char*> cases[] = {{0, "000"}, {7, "007"}, {12, "012"}, {999, "999"}, {1000, "1000"}, {1234, "1234"}};
  for (const auto& [index, text] : cases) EXPECT_EQ(frames::FrameNumberText(index), text) << index;
}

// A frame's path takes its zero-based index, padded; the composite's path takes the number of
// frames, unpadded and with the same ending for 1.
TEST(Names, BitmapPaths) {
  EXPECT_EQ(frames::FrameBitmapPath("/opt/pellimo/anim", "anim", 7), "/opt/pellimo/anim/anim 007.bmp");
  EXPECT_EQ(frames::FrameBitmapPath("/opt/pellimo/anim", "anim", 1234), "/opt/pellimo/anim/anim 1234.bmp");
  EXPECT_EQ(frames::CompositeBitmapPath("/opt/pellimo/anim", "anim", 12), "/opt/pellimo/anim/anim (12vues).bmp");
  EXPECT_EQ(frames::CompositeBitmapPath("/opt/pellimo/anim", "anim", 1), "/opt/pellimo/anim/anim (1vues).bmp");
}

// The root already ends in a separator, so a second one must not be added to it.
TEST(Names, FoldersGetOneSeparator) {
  EXPECT_EQ(frames::FolderWithSeparator("/"), "/");
  EXPECT_EQ(frames::FolderWithSeparator("/opt/pellimo"), "/opt/pellimo/");
  EXPECT_EQ(frames::JoinPath("/", "anim"), "/anim");
  EXPECT_EQ(frames::JoinPath("/opt/pellimo", "anim.gif"), "/opt/pellimo/anim.gif");
  // An export into the root: the output folder and its bitmaps.
  EXPECT_EQ(frames::FolderWithSeparator("/") + "anim", "/anim");
  EXPECT_EQ(frames::FrameBitmapPath("/anim", "anim", 0), "/anim/anim 000.bmp");
}

// Frame starts found by following the GIF block structure.

fixture::GifSpec ThreeFramesRightAfterTheColourTable() {
  // No loop extension is asked for, so the first Graphic Control Extension directly follows the
  // colour table. The three frames differ in position, which lets a mixed-up chunk show.
  fixture::GifSpec spec{.screenWidth = 12, .screenHeight = 9, .globalPalette = fixture::TestPalette(4)};
  spec.frames = {fixture::PatternFrame(1, 2, 6, 5, 1, 4), fixture::PatternFrame(3, 4, 7, 4, 2, 4),
                 fixture::PatternFrame(5, 1, 4, 8, 3, 4)};
  return spec;
}

std::string TwoFramesWithAMarkerInsideTheFirstImage() {
  fixture::GifBytes gif;
  // The calls append to the file in the order written. The first image's indexes are chosen so
  // that their compressed data contain the bytes of a marker; the second image is plain, ten
  // pixels of index 7.
  gif.header().screen(5, 2, 8).palette(fixture::TestPalette(256));
  gif.gce(-1, 10).image(0, 0, 5, 2, -1, false).lzw(8, fixture::kIndexesCodingAMarker);
  gif.gce(-1, 10).image(0, 0, 5, 2, -1, false).lzw(8, std::vector<uint8_t>(10, 7));
  gif.trailer();
  return gif.bytes();
}

// Where each Graphic Control Extension begins (its 0x21), found by looking
// for the bytes 21 F9 04 that the encoder writes.
std::vector<std::size_t> ExtensionStarts(const std::string& gif) {
  std::vector<std::size_t> starts;
  // The search is separate from the code under test, so it can supply the expected positions. It
  // would also match inside image data, which is why its user checks the count first.
  for (std::size_t at = gif.find("\x21\xF9\x04"); at != std::string::npos; at = gif.find("\x21\xF9\x04", at + 1)) {
    starts.push_back(at);
  }
  return starts;
}

TEST(FrameStarts, FirstExtensionRightAfterTheColourTableStartsFrameZero) {
  const fixture::GifSpec spec = ThreeFramesRightAfterTheColourTable();
  const std::string gif = fixture::EncodeGif(spec);
  const std::size_t colourTableEnd = fixture::kFourColourTableEnd;
  ASSERT_TRUE(fixture::ExtensionRightAfterTheTable(gif, colourTableEnd));

  const std::vector<std::size_t> markers = frames::FindFrameMarkers(gif);
  ASSERT_EQ(markers.size(), 3u);
  // The marker position is the byte before the extension's 0x21, here the last byte of the colour
  // table rather than a block terminator.
  EXPECT_EQ(markers[0], colourTableEnd - 1);

  const CutPlan plan = frames::PlanCuts(gif);
  // The header takes in the marker's first two bytes, so it ends just after the 0x21, one byte
  // past the table.
  EXPECT_EQ(plan.header, (ByteRange{0, colourTableEnd + 1}));
  ASSERT_EQ(plan.loopChunks.size(), 2u);
  ASSERT_TRUE(plan.lastChunk);
  EXPECT_EQ(plan.frameCount, 3);
  const std::string_view contents(gif);
  const ByteRange chunks[] = {plan.loopChunks[0], plan.loopChunks[1], *plan.lastChunk};
  for (int k = 0; k < 3; ++k) {
    const std::string_view chunk = contents.substr(chunks[k].begin, chunks[k].size());
    // A chunk starts at 0xF9, and the rest of the extension takes seven bytes, so the descriptor's
    // 0x2C is at index 7.
    EXPECT_EQ(static_cast<unsigned char>(chunk[7]), 0x2Cu) << "frame " << k;
    EXPECT_EQ(frames::ReadFrameOffset(chunk), (frames::FrameOffset{spec.frames[k].left, spec.frames[k].top}))
        << "frame " << k;
  }
}

// The loop extension ends in a zero terminator, so the first frame's extension also has a 0x00
// before it and both ways of searching find the same three starts.
TEST(FrameStarts, UsualLayoutGivesWhatThePlainSearchGives) {
  fixture::GifSpec spec = ThreeFramesRightAfterTheColourTable();
  spec.loopExtension = true;
  const std::string gif = fixture::EncodeGif(spec);
  std::vector<std::size_t> plain;
  // The next search can start three bytes on, since the bytes of a marker cannot overlap with
  // those of another.
  for (std::size_t m = frames::FindMarkerPlain(gif, 0); m != frames::kNotFound; m = frames::FindMarkerPlain(gif, m + 3)) {
    plain.push_back(m);
  }
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(frames::FindFrameMarkers(gif), plain);
}

// The expected result is made of two parts in file order: starts found through the blocks, then
// those found by the plain search once the blocks stop making sense.
struct StructureCase {
  const char* name;
  std::string gif;
  std::size_t extensionsFollowed;          // frame starts found from the structure
  std::vector<std::size_t> plainMarkers;  // then those of the plain search
};

TEST(FrameStarts, MarkerBytesInsideImageDataAreSkippedUntilTheStructureBreaks) {
  const std::string whole = TwoFramesWithAMarkerInsideTheFirstImage();
  const std::size_t inData = frames::FindMarkerPlain(whole, 0);
  const std::vector<std::size_t> extensions = ExtensionStarts(whole);
  ASSERT_EQ(extensions.size(), 2u);
  // Makes sure that the false marker lies between the two real extensions, without which the cases
  // below would prove nothing.
  ASSERT_GT(inData, extensions[0]);
  ASSERT_LT(inData, extensions[1]);

  // Cut inside the first image's data sub-block, after the marker bytes.
  const std::string truncated = whole.substr(0, inData + 4);
  // An unknown block, then a marker, after the first image.
  std::string unknownBlock = whole;
  // Inserting at the second extension leaves the first one's position valid. The added 0x00 then
  // stands right before the moved 0x21, so the marker is at extensions[1] + 1.
  unknownBlock.insert(extensions[1], std::string("\x99\x00", 2));

  // In the unknown block case the false marker in the finished first image is not reported, so the
  // plain search does not go back to the start of the file. With a wrong signature no block is
  // followed, and the first extension is missed because the byte before it is not 0x00.
  const StructureCase cases[] = {
      {"whole", whole, 2, {}},
      {"truncated mid-image", truncated, 1, {inData}},
      {"unknown block", unknownBlock, 1, {extensions[1] + 1}},
      {"not a GIF", "GIF88a" + whole.substr(6), 0, {inData, extensions[1] - 1}},
  };
  for (const StructureCase& c : cases) {
    std::vector<std::size_t> expected;
    // Starts from the structure are also given as the position before the 0x21, to match those of
    // the plain search.
    for (std::size_t i = 0; i < c.extensionsFollowed; ++i) expected.push_back(extensions[i] - 1);
    expected.insert(expected.end(), c.plainMarkers.begin(), c.plainMarkers.end());
    EXPECT_EQ(frames::FindFrameMarkers(c.gif), expected) << c.name;
  }
}

}  // namespace
