// The byte rules of the frame splitter: where frames start in a GIF file,
// how the file is cut into one-frame scratch files, and how the output
// bitmaps are named. Pure functions over byte views; no Qt, no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frames {

// A block terminator, the extension introducer and the Graphic Control label.
inline constexpr std::string_view kFrameMarker{"\x00\x21\xF9", 3};
inline constexpr std::size_t kNotFound = std::string_view::npos;

// A half-open range [begin, end) of byte positions counted from 0.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
  bool operator==(const ByteRange&) const = default;
};

// The first occurrence of kFrameMarker at or after `from`, by exact byte
// comparison; kNotFound when there is none or `from` lies beyond the end.
std::size_t FindMarkerPlain(std::string_view contents, std::size_t from);

// Every frame start of the file, in order (the position of each marker's
// first byte). While the bytes follow the GIF block structure, a frame starts
// one byte before each Graphic Control Extension, whatever that byte holds;
// from the first byte where the structure cannot be followed, the plain
// search takes over. Positions are at least three apart.
std::vector<std::size_t> FindFrameMarkers(std::string_view contents);

// How one walk cuts the file.
struct CutPlan {
  ByteRange header;                    // the leading part shared by every scratch file
  std::vector<ByteRange> loopChunks;   // frames 0 .. n-1 cut between two markers
  std::optional<ByteRange> lastChunk;  // the frame cut after the last marker, if any bytes remain
  int frameCount = 0;                  // the passes of the cutting loop: the count the composite's name carries
};

CutPlan PlanCuts(std::string_view contents, const std::vector<std::size_t>& markers);
CutPlan PlanCuts(std::string_view contents);

// A scratch file: the header followed by one frame's chunk.
std::string ScratchBytes(std::string_view contents, ByteRange header, ByteRange chunk);

// A frame's position: the left and top of its image, low byte first.
struct FrameOffset {
  std::int32_t left = 0;
  std::int32_t top = 0;
  bool operator==(const FrameOffset&) const = default;
};
inline constexpr std::size_t kOffsetBytesNeeded = 12;
// The position of the image that the chunk (from the Graphic Control label
// on) introduces. While the bytes after the Graphic Control Extension follow
// the block structure (extensions with their sub-blocks, then an image
// separator), it is read from that image descriptor; otherwise from bytes 9
// to 12, where it stands when the descriptor follows the extension directly.
// nullopt when the chunk is shorter than 12 bytes.
std::optional<FrameOffset> ReadFrameOffset(std::string_view chunk);

// File and folder names.
std::string JoinPath(std::string_view folder, std::string_view name);
std::string FolderWithSeparator(std::string_view folder);
// The file name less its last four characters (anim.gif -> anim); an empty
// name stays empty. nullopt for a name of 1 to 3 characters.
std::optional<std::string> CutBaseName(std::string_view fileName);
std::string FrameNumberText(std::int32_t frameIndex);  // "000" format: 7 -> 007, 1234 -> 1234
std::string FrameBitmapPath(std::string_view outputFolder, std::string_view baseName, std::int32_t frameIndex);
std::string CompositeBitmapPath(std::string_view outputFolder, std::string_view baseName, std::int32_t frameCount);

}  // namespace frames
