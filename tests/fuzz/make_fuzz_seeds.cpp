// make_fuzz_seeds DIR: writes small GIFs that cover the shapes the tests
// build (offsets, transparency, local tables, interlace, several frames,
// hand-made oddities) as the fuzzer's starting corpus.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "GifFixture.h"

namespace {

using fixture::GifBytes;
using fixture::GifSpec;

// Each pair is a file's base name and its bytes. The first five seeds go through EncodeGif, which
// throws on a spec it cannot write as a well-formed file. The last four are put together with
// GifBytes, which checks nothing, so odd block orders and bad values belong there.
std::vector<std::pair<std::string, std::string>> Seeds() {
  const auto palette = fixture::TestPalette(4);
  std::vector<std::pair<std::string, std::string>> seeds;

  GifSpec three{8, 6, palette, {}};
  // The frames step inwards but share one bottom right corner: frame 0 is 6x5 at (0, 0) and frame
  // 2 is 4x3 at (2, 2), both ending at column 6 and row 5, inside the 8x6 screen.
  for (int k = 0; k < 3; ++k) three.frames.push_back(fixture::PatternFrame(k, k, 6 - k, 5 - k, k, 4));
  seeds.emplace_back("three_frames", fixture::EncodeGif(three));

  GifSpec dressed = three;
  dressed.loopExtension = true;
  dressed.comment = "seed";
  // This replaces the whole frame, so its local palette and transparency have to be set
  // afterwards. Its indexes run up to 15, too wide for the four-colour global palette: without the
  // local table EncodeGif would throw.
  dressed.frames[1] = fixture::PatternFrame(1, 0, 7, 6, 9, 16);
  dressed.frames[1].localPalette = fixture::TestPalette(16, 3);
  dressed.frames[1].transparentIndex = 5;
  // This frame is three rows high, so its rows are stored in the order 0, 2, 1.
  dressed.frames[2].interlaced = true;
  seeds.emplace_back("loop_comment_local_interlaced", fixture::EncodeGif(dressed));

  GifSpec plain{5, 5, palette, {fixture::SolidFrame(0, 0, 5, 5, 1)}};
  plain.gif89 = false;
  // The Graphic Control Extension came with GIF89a, so a GIF87a file has to go without it; a
  // FrameSpec asks for one by default.
  plain.frames[0].withGraphicControl = false;
  seeds.emplace_back("gif87_single", fixture::EncodeGif(plain));

  // Both frames cover the whole screen with 64 * 4 = 256 pixels and differ only in their pattern
  // seed.
  GifSpec wide{64, 4, fixture::TestPalette(256, 1), {fixture::PatternFrame(0, 0, 64, 4, 7, 256)}};
  wide.frames.push_back(fixture::PatternFrame(0, 0, 64, 4, 8, 256));
  seeds.emplace_back("wide_256_colours", fixture::EncodeGif(wide));

  GifSpec many{2, 2, palette, {}};
  // Size and colour both follow k: k = 4 gives a 1x1 frame of index 0, k = 5 a 2x2 frame of index
  // 1.
  for (int k = 0; k < 40; ++k) many.frames.push_back(fixture::SolidFrame(0, 0, 1 + k % 2, 1 + k % 2, k % 4));
  seeds.emplace_back("forty_frames", fixture::EncodeGif(many));

  // Twelve indexes fill the 4x3 images of the hand-made seeds; none exceeds 3, so a minimum code
  // size of 2 holds them.
  const std::vector<uint8_t> pixels{0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
  // Neither the screen nor the images announce a table, so the indexes have no colours to refer
  // to. The second image also starts at column 60000, far outside the 4-pixel-wide screen, yet the
  // value still fits the descriptor's 16-bit field.
  seeds.emplace_back("no_colour_table", GifBytes()
                                            .header()
                                            .screen(4, 3, -1)
                                            .gce(-1, 5)
                                            .image(0, 0, 4, 3, -1, false)
                                            .lzw(2, pixels)
                                            .gce(1, 5)
                                            .image(60000, 2, 4, 3, -1, false)
                                            .lzw(2, pixels)
                                            .trailer()
                                            .bytes());
  // The table has four colours, for which a minimum code size of 2 would do; 9 is beyond the 8
  // bits a GIF index can need.
  seeds.emplace_back("code_size_nine", GifBytes()
                                           .header()
                                           .screen(4, 3, 2)
                                           .palette(palette)
                                           .gce(-1, 5)
                                           .image(0, 0, 4, 3, -1, false)
                                           .lzw(9, pixels)
                                           .trailer()
                                           .bytes());
  // The two-entry global table holds the bytes 00 21 F9 01 02 03, so a frame marker appears inside
  // colour data. The palette after the first image is its local table, as 2 bits announce four
  // entries. The second image follows two control extensions in a row, uses index 3 although the
  // global table ends at 1, and no trailer closes the file.
  seeds.emplace_back("gce_after_gce", GifBytes()
                                          .header()
                                          .screen(4, 3, 1)
                                          .palette({{0, 0x21, 0xF9}, {1, 2, 3}})
                                          .gce(-1, 5)
                                          .image(0, 0, 4, 3, 2, false)
                                          .palette(palette)
                                          .lzw(2, pixels)
                                          .gce(-1, 5)
                                          .gce(0, 5)
                                          .image(1, 1, 2, 2, -1, true)
                                          .lzw(2, {3, 3, 3, 3})
                                          .bytes());
  // Blocks between each Graphic Control Extension and its image descriptor.
  seeds.emplace_back("blocks_before_each_image", GifBytes()
                                                     .header()
                                                     .screen(6, 4, 2)
                                                     .palette(palette)
                                                     .gce(-1, 5)
                                                     .loop()
                                                     .image(0, 0, 4, 3, -1, false)
                                                     .lzw(2, pixels)
                                                     .gce(2, 5)
                                                     .comment("vue 1")
                                                     .image(2, 1, 4, 3, -1, false)
                                                     .lzw(2, pixels)
                                                     .gce(-1, 5)
                                                     .comment("")
                                                     .loop(2)
                                                     .image(1, 1, 4, 3, -1, false)
                                                     .lzw(2, pixels)
                                                     .trailer()
                                                     .bytes());
  return seeds;
}

}  // namespace

// Exits with 0 once all seeds are written, 1 when building or writing one throws, and 2 on a wrong
// argument count.
int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  try {
    // Seeds() finishes before the first file is written, so a seed that cannot be encoded leaves
    // the folder untouched.
    for (const auto& [name, bytes] : Seeds()) fixture::WriteFile(std::string(argv[1]) + "/" + name + ".gif", bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
