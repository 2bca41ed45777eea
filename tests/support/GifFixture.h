#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

struct Rgb {
  uint8_t r, g, b;
};

struct FrameSpec {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices{};   // width*height colour indexes, row by row (top to bottom) in display order
  std::vector<Rgb> localPalette{};  // empty: use the global palette
  int transparentIndex = -1;        // -1: no transparency
  bool interlaced = false;          // true: rows are written in GIF interlace order
  int delay = 10;                   // hundredths of a second
  bool withGraphicControl = true;   // false: no Graphic Control Extension before this image
  int disposal = 0;                 // disposal method stored in the Graphic Control Extension
};

struct GifSpec {
  int screenWidth = 0, screenHeight = 0;
  std::vector<Rgb> globalPalette{}; // empty: no global colour table
  std::vector<FrameSpec> frames{};
  bool gif89 = true;
  bool loopExtension = false;       // NETSCAPE2.0 application extension after the screen descriptor
  std::string comment{};            // non-empty: a comment extension before the first image
};

// The bytes of a GIF file written by giflib's encoder. Colour tables are padded
// with black up to a power of two (at least 2 entries). Throws std::runtime_error
// when the GifSpec cannot be written as a well-formed file (frame without any palette,
// empty frame, wrong number of indexes, index too wide for the colour table).
std::string EncodeGif(const GifSpec& spec);

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// A bitmap that a viewer reads in full: its header announces its own length,
// and it decodes.
bool IsCompleteBitmap(const std::string& bytes);

// The frame as a correct decoder shows it at its own size: each pixel the palette colour
// of its index, transparent pixels replaced by `background` (0xRRGGBB); an index beyond
// the palette is black. Transparency only applies when the frame has a Graphic Control
// Extension. Format_RGB32.
QImage ExpectedFrame(const FrameSpec& frame, const std::vector<Rgb>& globalPalette, QRgb background);

FrameSpec SolidFrame(int left, int top, int w, int h, uint8_t index);
// Deterministic, pixel-to-pixel varied indexes in [0, paletteSize).
FrameSpec PatternFrame(int left, int top, int w, int h, int seed, int paletteSize);
// `size` distinct colours (at most 256), none of them pure red #FF0000.
std::vector<Rgb> TestPalette(int size, int seed = 0);

// Display-order rows (width*height indexes) rearranged into the order an interlaced
// GIF stores them: rows 0,8,16..; 4,12..; 2,6..; 1,3,..
std::vector<uint8_t> InterlacedOrder(const std::vector<uint8_t>& indices, int width, int height);

// Assembles a GIF by hand, one block at a time, with no checks of how the blocks fit
// together, so tests can build malformed files.
class GifBytes {
 public:
  GifBytes& header(bool gif89 = true);
  // globalTableBits 1..8 announces a table of 2^bits entries; -1: no global colour table.
  GifBytes& screen(int width, int height, int globalTableBits);
  // The colours as RGB triples, exactly as given (no padding).
  GifBytes& palette(const std::vector<Rgb>& colours);
  // Graphic Control Extension; transparentIndex -1: no transparency.
  GifBytes& gce(int transparentIndex, int delay, int disposal = 0);
  GifBytes& comment(std::string_view text);
  // NETSCAPE2.0 application extension; 0 loops forever.
  GifBytes& loop(int count = 0);
  // localTableBits 1..8 announces a local table of 2^bits entries; -1: none.
  GifBytes& image(int left, int top, int width, int height, int localTableBits, bool interlaced);
  // Image data: the minimum code size byte, LZW codes of `indices` (taken in the order
  // given) in sub-blocks of at most 255 bytes, and the 0x00 block terminator.
  GifBytes& lzw(int minCodeSize, const std::vector<uint8_t>& indices);
  GifBytes& raw(const std::vector<uint8_t>& bytes);
  GifBytes& trailer();

  const std::string& bytes() const { return data_; }
  std::size_t size() const { return data_.size(); }

 private:
  void putByte(int value);
  void putWord(int value);
  void putSubBlocks(std::string_view data);

  std::string data_;
};

// LZW codes of `indices` for GIF image data, packed least significant bit first,
// without sub-block framing. A clear code starts the stream and is sent again
// whenever the 4096-entry table fills.
std::string LzwCodes(int minCodeSize, const std::vector<uint8_t>& indices);

}  // namespace fixture
