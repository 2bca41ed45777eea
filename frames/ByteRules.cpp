/*
 * Locates GIF frame starts and turns them into the byte ranges, image offsets and bitmap names
 * needed to split a file. FindFrameMarkers follows the block structure first and, where that ends
 * or breaks, goes on with FindMarkerPlain, which picks a vector or memchr search by what the
 * processor supports. The positions go to PlanCuts, whose ranges ScratchBytes joins into a scratch
 * file. ReadFrameOffset expects a chunk that begins at the Graphic Control label, as the cuts made
 * at a marker do.
 */
#include "ByteRules.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace frames {

namespace {

constexpr unsigned char kExtensionIntroducer = 0x21;
constexpr unsigned char kGraphicControlLabel = 0xF9;
constexpr unsigned char kImageSeparator = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr std::size_t kScreenDescriptorEnd = 13;   // signature (6) + logical screen descriptor (7)
constexpr std::size_t kImageDescriptorSize = 10;
constexpr unsigned char kColourTableFlag = 0x80;

// The cast matters where char is signed: 0xF9 would otherwise read as -7 and match no constant.
// Callers check the bounds first.
unsigned char At(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

std::size_t ColourTableSize(unsigned char packedFields) {
  if ((packedFields & kColourTableFlag) == 0) return 0;
  // The low three bits n stand for 2^(n+1) colours of three bytes each: packed 0x80 gives 6 bytes,
  // 0xF7 gives 768.
  return 3u << ((packedFields & 0x07) + 1);
}

// Skips a chain of data sub-blocks starting at `pos`. Returns the position
// after the block terminator, or kNotFound when a length runs past the end.
std::size_t SkipSubBlocks(std::string_view bytes, std::size_t pos) {
  while (pos < bytes.size()) {
    const std::size_t length = At(bytes, pos);
    if (length == 0) return pos + 1;
    // A block ending exactly at the end of the bytes passes here, but the loop then stops without
    // a terminator and still yields kNotFound.
    if (pos + 1 + length > bytes.size()) return kNotFound;
    pos += 1 + length;
  }
  return kNotFound;
}

bool HasGifSignature(std::string_view bytes) {
  // The size test also guarantees that byte 10, the packed fields of the screen descriptor, can be
  // read afterwards.
  return bytes.size() >= kScreenDescriptorEnd &&
         (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a");
}

// Follows the block structure as far as it goes, appending the frame starts
// it meets. Returns the position from which the plain search must go on.
std::size_t FollowBlockStructure(std::string_view bytes, std::vector<std::size_t>& markers) {
  if (!HasGifSignature(bytes)) return 0;
  std::size_t pos = kScreenDescriptorEnd + ColourTableSize(At(bytes, 10));
  // The colour table is cut short, so the plain search covers whatever follows the screen
  // descriptor.
  if (pos > bytes.size()) return kScreenDescriptorEnd;
  while (pos < bytes.size()) {
    const unsigned char introducer = At(bytes, pos);
    std::size_t next = kNotFound;
    if (introducer == kExtensionIntroducer) {
      if (pos + 1 >= bytes.size()) return pos;
      // Recorded before the sub-blocks are checked, so a frame whose extension is damaged still
      // counts. Here pos is at least 13, so pos - 1 cannot wrap.
      if (At(bytes, pos + 1) == kGraphicControlLabel) markers.push_back(pos - 1);
      next = SkipSubBlocks(bytes, pos + 2);
    } else if (introducer == kImageSeparator) {
      if (pos + kImageDescriptorSize > bytes.size()) return pos;
      // With no local colour table the data starts at pos + 11; packed fields of 0x81 add a
      // 12-byte table and move it to pos + 23.
      const std::size_t dataStart =
          pos + kImageDescriptorSize + ColourTableSize(At(bytes, pos + 9)) + 1;  // + LZW minimum code size
      if (dataStart > bytes.size()) return pos;
      next = SkipSubBlocks(bytes, dataStart);
    } else if (introducer == kTrailer) {
      // Bytes after the trailer are not followed as blocks, but the plain search still looks
      // through them.
      return pos + 1;
    } else {
      // Returning pos itself, not pos + 1, lets a stray zero byte here serve as the first byte of
      // a marker.
      return pos;
    }
    if (next == kNotFound) return pos;
    pos = next;
  }
  return pos;
}

// Scans for the marker's last byte, then checks the two before it.
std::size_t FindMarkerWithMemchr(std::string_view contents, std::size_t from) {
  const char* data = contents.data();
  // Needs from + 3 <= contents.size(). Starting two bytes in keeps p[-2] at or after `from`.
  const char* p = data + from + 2;
  const char* end = data + contents.size();
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, 0xF9, end - p));
    if (p == nullptr) return kNotFound;
    if (p[-1] == '\x21' && p[-2] == '\x00') return static_cast<std::size_t>(p - data) - 2;
    ++p;
  }
  return kNotFound;
}

#if defined(__x86_64__)
// The vector searches below test 64 start positions at a time for the
// marker's last two bytes, which rarely stand together in image data; bit i
// of `candidates` stands for the start position at + i.
std::size_t FirstWithLeadingZero(const unsigned char* data, std::size_t at, std::uint64_t candidates) {
  // Each round clears the lowest set bit, so starts are tried in ascending order: candidates
  // 0b10100 tests at + 2, then at + 4.
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t start = at + static_cast<std::size_t>(__builtin_ctzll(candidates));
    if (data[start] == 0x00) return start;
  }
  return kNotFound;
}

// Each search covers the starts from `from` on in blocks of 64 and leaves the
// last few to the memchr search.
std::size_t FindMarkerInTail(std::string_view contents, std::size_t at) {
  // Fewer than 64 starts remain here, possibly none, and the memchr search must not be entered
  // with less than a whole marker left.
  return at + kFrameMarker.size() <= contents.size() ? FindMarkerWithMemchr(contents, at) : kNotFound;
}

// The target attribute lets this one function use AVX-512 whatever the build flags, so it may run
// only after BestVectorUnit has confirmed support.
__attribute__((target("avx512bw"))) std::size_t FindMarkerWithAvx512(std::string_view contents, std::size_t from) {
  const auto* data = reinterpret_cast<const unsigned char*>(contents.data());
  const __m512i introducer = _mm512_set1_epi8(static_cast<char>(kExtensionIntroducer));
  const __m512i label = _mm512_set1_epi8(static_cast<char>(kGraphicControlLabel));
  std::size_t at = from;
  // The load at + 2 reads up to byte at + 65, hence the two extra bytes: 66 bytes of contents
  // allow exactly one block, covering starts 0 to 63.
  for (; at + 64 + 2 <= contents.size(); at += 64) {
    const std::uint64_t candidates = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + at + 1), introducer) &
                                     _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + at + 2), label);
    if (candidates == 0) continue;
    if (const std::size_t found = FirstWithLeadingZero(data, at, candidates); found != kNotFound) return found;
  }
  return FindMarkerInTail(contents, at);
}

__attribute__((target("avx2"))) __m256i Load32(const unsigned char* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) std::size_t FindMarkerWithAvx2(std::string_view contents, std::size_t from) {
  const auto* data = reinterpret_cast<const unsigned char*>(contents.data());
  const __m256i introducer = _mm256_set1_epi8(static_cast<char>(kExtensionIntroducer));
  const __m256i label = _mm256_set1_epi8(static_cast<char>(kGraphicControlLabel));
  std::size_t at = from;
  for (; at + 64 + 2 <= contents.size(); at += 64) {
    const unsigned char* block = data + at;
    const __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(block + 1), introducer),
                                         _mm256_cmpeq_epi8(Load32(block + 2), label));
    // The second half covers starts at + 32 to at + 63, so its loads are shifted by 32 from those
    // above.
    const __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(block + 33), introducer),
                                          _mm256_cmpeq_epi8(Load32(block + 34), label));
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any)) continue;
    // movemask returns a signed int; without the cast to 32 unsigned bits, a set bit 31 in the low
    // half would spread over the whole high half.
    const std::uint64_t candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                                     std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    if (const std::size_t found = FirstWithLeadingZero(data, at, candidates); found != kNotFound) return found;
  }
  return FindMarkerInTail(contents, at);
}

enum class VectorUnit { None, Avx2, Avx512 };

VectorUnit BestVectorUnit() {
  static const VectorUnit unit = __builtin_cpu_supports("avx512bw") ? VectorUnit::Avx512
                                 : __builtin_cpu_supports("avx2")   ? VectorUnit::Avx2
                                                                    : VectorUnit::None;
  return unit;
}
#endif

}  // namespace

std::size_t FindMarkerPlain(std::string_view contents, std::size_t from) {
  const std::size_t size = contents.size();
  // The size is tested first because size - 3 would wrap for shorter contents. The searches below
  // rely on a whole marker fitting at `from`.
  if (size < kFrameMarker.size() || from > size - kFrameMarker.size()) return kNotFound;
#if defined(__x86_64__)
  switch (BestVectorUnit()) {
    case VectorUnit::Avx512: return FindMarkerWithAvx512(contents, from);
    case VectorUnit::Avx2: return FindMarkerWithAvx2(contents, from);
    case VectorUnit::None: break;
  }
#endif
  return FindMarkerWithMemchr(contents, from);
}

std::vector<std::size_t> FindFrameMarkers(std::string_view contents) {
  std::vector<std::size_t> markers;
  std::size_t from = FollowBlockStructure(contents, markers);
  // If the sub-blocks after a label break off, the follower returns the introducer's position,
  // inside the marker just recorded. With the introducer at 21 the marker is 20, and `from` moves
  // from 21 to 23.
  if (!markers.empty() && from < markers.back() + kFrameMarker.size()) from = markers.back() + kFrameMarker.size();
  for (std::size_t m = FindMarkerPlain(contents, from); m != kNotFound;
       m = FindMarkerPlain(contents, m + kFrameMarker.size())) {
    markers.push_back(m);
  }
  return markers;
}

// Markers must ascend, at least three apart, and lie within contents. For markers 20 and 60 in 100
// bytes, the header is [0, 22), the loop chunk [22, 62) and the last chunk [62, 98), giving a
// frameCount of 2.
CutPlan PlanCuts(std::string_view contents, const std::vector<std::size_t>& markers) {
  const std::size_t length = contents.size();
  CutPlan plan;
  // `cut` is the position of the byte after the marker in hand.
  std::size_t cut = 2;
  if (markers.empty()) {
    plan.header = {0, length < 1 ? length : 1};
  } else {
    // The header keeps the marker's first two bytes and each chunk starts at the label, so joining
    // them restores the whole marker.
    plan.header = {0, markers.front() + 2};
    cut = markers.front() + 3;
  }
  for (std::size_t k = 1; k < markers.size(); ++k) {
    plan.loopChunks.push_back({cut - 1, markers[k] + 2});
    cut = markers[k] + 3;
  }
  // Leaves out the file's last two bytes. The test ensures that at least one byte remains in the
  // chunk.
  if (length >= 2 && cut + 1 < length) plan.lastChunk = ByteRange{cut - 1, length - 2};
  // The one added is for the last frame, counted even when lastChunk is empty, so the count is
  // never below 1.
  plan.frameCount = static_cast<int>(plan.loopChunks.size()) + 1;
  return plan;
}

CutPlan PlanCuts(std::string_view contents) { return PlanCuts(contents, FindFrameMarkers(contents)); }

std::string ScratchBytes(std::string_view contents, ByteRange header, ByteRange chunk) {
  std::string bytes;
  bytes.reserve(header.size() + chunk.size());
  // Both ranges must come from a plan for these same contents: substr throws if begin lies past
  // the end.
  bytes.append(contents.substr(header.begin, header.size()));
  bytes.append(contents.substr(chunk.begin, chunk.size()));
  return bytes;
}

std::optional<FrameOffset> ReadFrameOffset(std::string_view chunk) {
  if (chunk.size() < kOffsetBytesNeeded) return std::nullopt;
  // Encoders may put other blocks (comments, application data) between the
  // Graphic Control Extension and the image descriptor.
  constexpr std::size_t kSeparatorAndPosition = 5;
  std::size_t descriptor = 7;  // where it stands when it follows the extension directly
  // Sub-blocks start at byte 1, after the label. If a 7-byte comment extension follows at 7, the
  // walk goes on to 14 and takes the descriptor there.
  for (std::size_t pos = SkipSubBlocks(chunk, 1); pos != kNotFound && pos + kSeparatorAndPosition <= chunk.size();) {
    if (At(chunk, pos) == kImageSeparator) {
      descriptor = pos;
      break;
    }
    if (At(chunk, pos) != kExtensionIntroducer) break;
    pos = SkipSubBlocks(chunk, pos + 2);
  }
  // Low byte first: 0x2C then 0x01 gives 1 * 256 + 44 = 300.
  return FrameOffset{At(chunk, descriptor + 2) * 256 + At(chunk, descriptor + 1),
                     At(chunk, descriptor + 4) * 256 + At(chunk, descriptor + 3)};
}

std::string FolderWithSeparator(std::string_view folder) {
  std::string text(folder);
  // An empty folder becomes "/", so a name joined to it is a path from the root.
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  return FolderWithSeparator(folder).append(name);
}

std::optional<std::string> CutBaseName(std::string_view fileName) {
  if (fileName.empty()) return std::string();
  // Count characters, not bytes: names are UTF-8.
  std::size_t end = fileName.size();
  for (int dropped = 0; dropped < 4; ++dropped) {
    if (end == 0) return std::nullopt;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the character's first byte. "añ.gi"
    // is six bytes and leaves "a"; dropping four bytes would split the ñ.
    do --end; while (end > 0 && (static_cast<unsigned char>(fileName[end]) & 0xC0) == 0x80);
  }
  return std::string(fileName.substr(0, end));
}

std::string FrameNumberText(std::int32_t frameIndex) {
  // Widened to 64 bits before negating, since the lowest 32-bit value has no positive counterpart.
  // The sign is added after padding: -7 gives -007.
  std::string digits = std::to_string(frameIndex < 0 ? -static_cast<std::int64_t>(frameIndex) : frameIndex);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return frameIndex < 0 ? "-" + digits : digits;
}

std::string FrameBitmapPath(std::string_view outputFolder, std::string_view baseName, std::int32_t frameIndex) {
  return JoinPath(outputFolder, std::string(baseName) + " " + FrameNumberText(frameIndex) + ".bmp");
}

// The count is not padded, unlike a frame number: "out", "anim" and 12 give "out/anim
// (12vues).bmp".
std::string CompositeBitmapPath(std::string_view outputFolder, std::string_view baseName, std::int32_t frameCount) {
  return JoinPath(outputFolder, std::string(baseName) + " (" + std::to_string(frameCount) + "vues).bmp");
}

}  // namespace frames
