/*
 * Makes GIF files for tests in two ways and predicts how their frames should look. EncodeGif turns
 * a GifSpec into bytes through giflib, collecting the output in a string, while GifBytes appends
 * blocks by hand and packs its image data with LzwCodes, a compressor that does not use giflib.
 * SolidFrame, PatternFrame and TestPalette supply repeatable input for both, and ExpectedFrame
 * paints the same FrameSpec without any encoding, so a decoded picture can be compared with it.
 * Bad arguments and failed calls end in Fail, which throws std::runtime_error.
 */
#include "GifFixture.h"

#include <gif_lib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace fixture {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// giflib returns null for a code it has no text for, and building a string from null is undefined,
// so the number is reported instead.
std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "giflib error " + std::to_string(code);
}

// giflib takes a return value other than `length` as a failed write.
int AppendToString(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// Closes the encoder when an exception leaves EncodeGif early; on the normal path EncodeGif
// releases the handle and closes it itself. Closing still writes to the output string, so that
// string must be declared before the Encoder and so outlive it.
struct EncoderCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using Encoder = std::unique_ptr<GifFileType, EncoderCloser>;

struct MapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapFreer>;

void Check(GifFileType* gif, int result, const char* what) {
  if (result == GIF_ERROR) Fail(std::string("giflib could not write ") + what + ": " + GifError(gif->Error));
}

// The smallest table size that holds the colours, as a power of two and at least 1 bit: 2 colours
// give 1, 5 colours give 3 (8 entries).
int TableBits(std::size_t colours) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colours) ++bits;
  return bits;
}

// An empty palette gives a null map, which callers read as "no table". The vector starts out all
// black and the palette overwrites its front, so 5 colours become 8 entries with 3 black ones at
// the end; giflib refuses a count that is not a power of two.
ColorMap MakeColorMap(const std::vector<Rgb>& palette) {
  if (palette.empty()) return nullptr;
  if (palette.size() > 256) Fail("a colour table holds at most 256 colours, got " + std::to_string(palette.size()));
  std::vector<GifColorType> colours(std::size_t{1} << TableBits(palette.size()), GifColorType{0, 0, 0});
  std::transform(palette.begin(), palette.end(), colours.begin(),
                 [](Rgb c) { return GifColorType{c.r, c.g, c.b}; });
  ColorMap map(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
  if (!map) Fail("giflib could not make a colour map");
  return map;
}

// The limits are the widths of the stored fields: 16 bits of delay, 8 of index, 3 of disposal. A
// transparentIndex of -1 equals giflib's NO_TRANSPARENT_COLOR, so it can be passed on unchanged.
void PutGraphicControl(GifFileType* gif, const FrameSpec& frame) {
  if (frame.delay < 0 || frame.delay > 0xFFFF) Fail("delay out of range: " + std::to_string(frame.delay));
  if (frame.transparentIndex < -1 || frame.transparentIndex > 255)
    Fail("transparent index out of range: " + std::to_string(frame.transparentIndex));
  if (frame.disposal < 0 || frame.disposal > 7) Fail("disposal out of range: " + std::to_string(frame.disposal));
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = frame.disposal;
  gcb.UserInputFlag = false;
  gcb.DelayTime = frame.delay;
  gcb.TransparentColor = frame.transparentIndex;
  GifByteType block[4];
  const size_t length = EGifGCBToExtension(&gcb, block);
  Check(gif, EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block), "graphic control");
}

void PutLoop(GifFileType* gif) {
  static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block id 1, then the repeat count as a 16-bit number, low byte first; 0 repeats forever.
  static const GifByteType loopForever[] = {1, 0, 0};
  Check(gif, EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop extension");
  Check(gif, EGifPutExtensionBlock(gif, sizeof name, name), "loop extension");
  Check(gif, EGifPutExtensionBlock(gif, sizeof loopForever, loopForever), "loop extension");
  Check(gif, EGifPutExtensionTrailer(gif), "loop extension");
}

void PutComment(GifFileType* gif, std::string_view text) {
  Check(gif, EGifPutExtensionLeader(gif, COMMENT_EXT_FUNC_CODE), "comment");
  // A sub-block's length is stored in one byte, so longer text is split: 303 characters become
  // blocks of 255 and 48.
  for (std::size_t at = 0; at < text.size(); at += 255) {
    const std::string_view part = text.substr(at, 255);
    Check(gif, EGifPutExtensionBlock(gif, static_cast<int>(part.size()), part.data()), "comment");
  }
  Check(gif, EGifPutExtensionTrailer(gif), "comment");
}

void PutFrame(GifFileType* gif, const FrameSpec& frame, int index, const ColorMapObject* globalMap) {
  const std::string name = "frame " + std::to_string(index);
  if (frame.width <= 0 || frame.height <= 0)
    Fail(name + " has no pixels (" + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ")");
  if (frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height)
    Fail(name + " has " + std::to_string(frame.indices.size()) + " indexes for " + std::to_string(frame.width) + "x" +
         std::to_string(frame.height) + " pixels");
  // giflib copies the map it is given, so this one may be freed when the function returns.
  ColorMap localMap = MakeColorMap(frame.localPalette);
  const ColorMapObject* map = localMap ? localMap.get() : globalMap;
  if (!map) Fail(name + " has neither a local nor a global palette");
  // giflib codes indexes with at least 2 bits and silently masks wider ones.
  const int codeBits = std::max(2, map->BitsPerPixel);
  const auto widest = *std::max_element(frame.indices.begin(), frame.indices.end());
  // The limit is what the code width can carry, not the palette size. A 2-colour table still gets
  // 2-bit codes, so index 3 is let through although it has no colour; with 3 colours (4 entries)
  // index 4 is refused.
  if (widest >= (1 << codeBits))
    Fail(name + " uses index " + std::to_string(widest) + ", too wide for its " + std::to_string(map->ColorCount) +
         "-entry colour table");

  if (frame.withGraphicControl) PutGraphicControl(gif, frame);
  // giflib 5.2.1 drops, without freeing, the previous frame's local map when this frame has none.
  if (!localMap && gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    // The handle must not keep the freed pointer, or giflib would free it again later.
    gif->Image.ColorMap = nullptr;
  }
  Check(gif, EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, localMap.get()),
        "image descriptor");
  // EGifPutLine writes rows in the order it receives them, and the interlace flag only announces
  // that order, so the rows are rearranged here.
  const std::vector<uint8_t> stored =
      frame.interlaced ? InterlacedOrder(frame.indices, frame.width, frame.height) : frame.indices;
  std::vector<GifPixelType> row(frame.width);
  for (int y = 0; y < frame.height; ++y) {
    // EGifPutLine takes a writable buffer and masks it in place, so it gets a copy of the row.
    std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width, row.begin());
    Check(gif, EGifPutLine(gif, row.data(), frame.width), "image data");
  }
}

// Scrambles the bits so that neighbouring inputs give unrelated values. Every step can be undone
// (the multipliers are odd), so different inputs never give the same result.
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

int TableField(int tableBits) {
  if (tableBits == -1) return 0;
  if (tableBits < 1 || tableBits > 8) Fail("colour table bits out of range: " + std::to_string(tableBits));
  // The top bit says a table follows and the low three bits hold its size less one: 3 bits (8
  // entries) gives 0x82.
  return 0x80 | (tableBits - 1);
}

}  // namespace

std::string EncodeGif(const GifSpec& spec) {
  std::string out;
  int error = 0;
  Encoder gif(EGifOpen(&out, AppendToString, &error));
  if (!gif) Fail("giflib could not start encoding: " + GifError(error));
  // The version is part of the first six bytes, which go out with the screen descriptor, so it has
  // to be set before that call.
  EGifSetGifVersion(gif.get(), spec.gif89);

  const ColorMap globalMap = MakeColorMap(spec.globalPalette);
  Check(gif.get(), EGifPutScreenDesc(gif.get(), spec.screenWidth, spec.screenHeight, 8, 0, globalMap.get()),
        "screen descriptor");
  if (spec.loopExtension) PutLoop(gif.get());
  if (!spec.comment.empty()) PutComment(gif.get(), spec.comment);
  for (std::size_t i = 0; i < spec.frames.size(); ++i)
    PutFrame(gif.get(), spec.frames[i], static_cast<int>(i), globalMap.get());

  // The closing byte is written by this call, so it must come before `out` is returned. release()
  // keeps the deleter from closing the handle a second time, and the error arrives through `error`
  // because the handle is gone by then.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) Fail("giflib could not finish the file: " + GifError(error));
  return out;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) Fail("cannot create " + path);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out errors, such as a full disk, that the stream's destructor would
  // swallow.
  if (!file.flush()) Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail("cannot open " + path);
  std::ostringstream content;
  // For an empty file this sets the fail bit of `content`, not of `file`, so the result is an
  // empty string and no exception.
  content << file.rdbuf();
  if (file.bad()) Fail("cannot read " + path);
  return std::move(content).str();
}

bool IsCompleteBitmap(const std::string& bytes) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header; testing the size first also
  // makes sure bytes 2 to 5 exist.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
  std::uint32_t length = 0;  // the file size field: bytes 2 to 5, least significant first
  // Bytes 36 0C 00 00 give 0x0C36, or 3126. The cast stops bytes above 0x7F from being
  // sign-extended.
  for (int i = 5; i >= 2; --i) length = length << 8 | static_cast<unsigned char>(bytes[i]);
  if (length != bytes.size()) return false;
  QImage image;
  return image.loadFromData(QByteArray::fromStdString(bytes), "BMP");
}

QImage ExpectedFrame(const FrameSpec& frame, const std::vector<Rgb>& globalPalette, QRgb background) {
  if (frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height)
    Fail("frame has " + std::to_string(frame.indices.size()) + " indexes for " + std::to_string(frame.width) + "x" +
         std::to_string(frame.height) + " pixels");
  const std::vector<Rgb>& palette = frame.localPalette.empty() ? globalPalette : frame.localPalette;
  // -1 can't equal an index from 0 to 255, so without a Graphic Control Extension no pixel is
  // replaced.
  const int transparent = frame.withGraphicControl ? frame.transparentIndex : -1;
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  for (int y = 0; y < frame.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < frame.width; ++x) {
      const int index = frame.indices[static_cast<std::size_t>(y) * frame.width + x];
      if (index == transparent)
        line[x] = 0xFF000000U | background;
      else if (static_cast<std::size_t>(index) < palette.size())
        line[x] = qRgb(palette[index].r, palette[index].g, palette[index].b);
      else
        line[x] = qRgb(0, 0, 0);
    }
  }
  return image;
}

FrameSpec SolidFrame(int left, int top, int w, int h, uint8_t index) {
  FrameSpec frame;
  frame.left = left;
  frame.top = top;
  frame.width = w;
  frame.height = h;
  // Negative sizes count as 0, so a frame without pixels can be built here and is left for
  // EncodeGif to refuse.
  frame.indices.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), index);
  return frame;
}

FrameSpec PatternFrame(int left, int top, int w, int h, int seed, int paletteSize) {
  if (paletteSize < 1 || paletteSize > 256) Fail("palette size out of range: " + std::to_string(paletteSize));
  FrameSpec frame = SolidFrame(left, top, w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The value depends on the position inside the frame and on the seed, not on w or h, so a
      // larger frame with the same seed and palette size begins with the same pixels in each
      // shared row.
      const uint32_t value = Mix(static_cast<uint32_t>(x) * 0x9E3779B1U ^ static_cast<uint32_t>(y) * 0x85EBCA77U ^
                                 static_cast<uint32_t>(seed) * 0xC2B2AE3DU);
      frame.indices[static_cast<std::size_t>(y) * w + x] = static_cast<uint8_t>(value % paletteSize);
    }
  return frame;
}

std::vector<Rgb> TestPalette(int size, int seed) {
  if (size < 0 || size > 256) Fail("palette size out of range: " + std::to_string(size));
  std::vector<Rgb> palette;
  // Unsigned arithmetic wraps instead of overflowing, and the casts keep the low 8 bits, so seeds
  // 256 apart give the same palette. With seed 0, entry 0 is (0, 41, 200) and entry 5 has red 265
  // - 256 = 9.
  const unsigned s = static_cast<unsigned>(seed);
  for (unsigned i = 0; i < static_cast<unsigned>(size); ++i) {
    // Red alone differs between entries, since 53 is odd. The three channels never
    // reach 255, 0, 0 together, for any seed.
    palette.push_back(Rgb{static_cast<uint8_t>(i * 53 + s * 101), static_cast<uint8_t>(i * 97 + 41 + s * 7),
                          static_cast<uint8_t>(i * 29 + 200 + s * 3)});
  }
  return palette;
}

std::vector<uint8_t> InterlacedOrder(const std::vector<uint8_t>& indices, int width, int height) {
  if (indices.size() != static_cast<std::size_t>(width) * height) Fail("index count does not match the frame size");
  static const int start[] = {0, 4, 2, 1};
  static const int step[] = {8, 8, 4, 2};
  std::vector<uint8_t> stored;
  stored.reserve(indices.size());
  // Ten rows come out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. A pass that starts below the last row adds
  // nothing, as the second does for 3 rows.
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass])
      stored.insert(stored.end(), indices.begin() + static_cast<std::ptrdiff_t>(y) * width,
                    indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
  return stored;
}

std::string LzwCodes(int minCodeSize, const std::vector<uint8_t>& indices) {
  if (minCodeSize < 1 || minCodeSize > 11) Fail("LZW minimum code size out of range: " + std::to_string(minCodeSize));
  // Values from 1 << minCodeSize upwards are the clear code, the end code and table entries, so
  // such an index would be read as one of those.
  for (uint8_t index : indices)
    if (index >= (1 << minCodeSize))
      Fail("index " + std::to_string(index) + " does not fit LZW minimum code size " + std::to_string(minCodeSize));

  constexpr int maxCodes = 4096;
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  std::string out;
  uint32_t bitBuffer = 0;
  int bitCount = 0;
  int codeWidth = minCodeSize + 1;
  int nextCode = endCode + 1;
  std::unordered_map<uint32_t, int> table;  // (prefix code << 12 | index) -> code

  // Adds the code above the bits still waiting and moves out whole bytes. Fewer than 8 bits stay
  // behind and a code has at most 12, so 32 bits are enough. The single index 3 at minimum size 2
  // gives codes 4, 3, 5 of 3 bits, packed as 5C 01.
  auto putCode = [&](int code) {
    bitBuffer |= static_cast<uint32_t>(code) << bitCount;
    bitCount += codeWidth;
    while (bitCount >= 8) {
      out.push_back(static_cast<char>(bitBuffer & 0xFF));
      bitBuffer >>= 8;
      bitCount -= 8;
    }
  };
  // The clear code has to go out at the old width, since the decoder narrows its codes only after
  // reading it.
  auto restart = [&] {
    putCode(clearCode);
    table.clear();
    codeWidth = minCodeSize + 1;
    nextCode = endCode + 1;
  };

  restart();
  if (!indices.empty()) {
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      // An index takes at most 8 bits, so it can't run into the prefix stored from bit 12 up.
      const uint32_t key = static_cast<uint32_t>(prefix) << 12 | indices[i];
      if (const auto found = table.find(key); found != table.end()) {
        prefix = found->second;
        continue;
      }
      putCode(prefix);
      if (nextCode < maxCodes) {
        table.emplace(key, nextCode++);
        // The decoder adds an entry one code later than this loop does, so the width grows only
        // once nextCode has passed the power of two. At minimum size 2, adding entry 7 keeps 3
        // bits and adding entry 8 switches to 4. Testing with >= would widen one code too early.
        if (nextCode > (1 << codeWidth) && codeWidth < 12) ++codeWidth;
      } else {
        // With 4096 codes in use, the pair that did not match is not stored; its second index
        // starts the first run under the new table.
        restart();
      }
      prefix = indices[i];
    }
    // The loop writes a run only when the next index breaks it, so the last run is still pending
    // here.
    putCode(prefix);
  }
  putCode(endCode);
  if (bitCount > 0) out.push_back(static_cast<char>(bitBuffer & 0xFF));
  return out;
}

void GifBytes::putByte(int value) {
  if (value < 0 || value > 0xFF) Fail("byte value out of range: " + std::to_string(value));
  data_.push_back(static_cast<char>(value));
}

void GifBytes::putWord(int value) {
  // Checked before splitting, so the error names the whole value. Words go low byte first: 300
  // (0x012C) is stored as 2C 01.
  if (value < 0 || value > 0xFFFF) Fail("16-bit value out of range: " + std::to_string(value));
  putByte(value & 0xFF);
  putByte(value >> 8);
}

void GifBytes::putSubBlocks(std::string_view data) {
  // 600 bytes become blocks of 255, 255 and 90, then the zero that ends the chain; empty data
  // leaves only that zero.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string_view part = data.substr(at, 255);
    putByte(static_cast<int>(part.size()));
    data_.append(part);
  }
  putByte(0);
}

GifBytes& GifBytes::header(bool gif89) {
  data_.append(gif89 ? "GIF89a" : "GIF87a");
  return *this;
}

GifBytes& GifBytes::screen(int width, int height, int globalTableBits) {
  putWord(width);
  putWord(height);
  // 0x70 fills the three colour resolution bits, meaning 8 bits per channel. A 4-entry table (2
  // bits) gives 0xF1, no table gives 0x70.
  putByte(TableField(globalTableBits) | 0x70);
  putByte(0);  // background colour index
  putByte(0);  // pixel aspect ratio
  return *this;
}

GifBytes& GifBytes::palette(const std::vector<Rgb>& colours) {
  for (Rgb c : colours) {
    putByte(c.r);
    putByte(c.g);
    putByte(c.b);
  }
  return *this;
}

GifBytes& GifBytes::gce(int transparentIndex, int delay, int disposal) {
  if (disposal < 0 || disposal > 7) Fail("disposal out of range: " + std::to_string(disposal));
  if (transparentIndex < -1 || transparentIndex > 255)
    Fail("transparent index out of range: " + std::to_string(transparentIndex));
  raw({0x21, 0xF9, 0x04});
  // Disposal sits in bits 2 to 4 and bit 0 says whether the index below counts: disposal 2 with
  // transparency gives 9. Without transparency the index byte is still written, as 0.
  putByte(disposal << 2 | (transparentIndex >= 0 ? 1 : 0));
  putWord(delay);
  putByte(transparentIndex >= 0 ? transparentIndex : 0);
  putByte(0);
  return *this;
}

GifBytes& GifBytes::comment(std::string_view text) {
  raw({0x21, 0xFE});
  putSubBlocks(text);
  return *this;
}

GifBytes& GifBytes::loop(int count) {
  // 0x0B is the length of the 11-character name that follows; the next block has 3 bytes, id 1 and
  // the count.
  raw({0x21, 0xFF, 0x0B});
  data_.append("NETSCAPE2.0");
  raw({0x03, 0x01});
  putWord(count);
  putByte(0);
  return *this;
}

GifBytes& GifBytes::image(int left, int top, int width, int height, int localTableBits, bool interlaced) {
  putByte(0x2C);
  putWord(left);
  putWord(top);
  putWord(width);
  putWord(height);
  // The 0x40 bit only announces interlacing. The caller has to pass lzw() rows already rearranged
  // by InterlacedOrder.
  putByte(TableField(localTableBits) | (interlaced ? 0x40 : 0));
  return *this;
}

GifBytes& GifBytes::lzw(int minCodeSize, const std::vector<uint8_t>& indices) {
  // Compressing first means that a refused index or code size throws before anything is appended.
  const std::string codes = LzwCodes(minCodeSize, indices);
  putByte(minCodeSize);
  putSubBlocks(codes);
  return *this;
}

GifBytes& GifBytes::raw(const std::vector<uint8_t>& bytes) {
  data_.append(bytes.begin(), bytes.end());
  return *this;
}

GifBytes& GifBytes::trailer() {
  putByte(0x3B);
  return *this;
}

}  // namespace fixture
