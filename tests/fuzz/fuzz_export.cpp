// Runs one input through everything the program does with a chosen file's
// bytes, in memory: the preview's first picture, then the export's marker
// search and cuts, scratch files, picture loader, frame bitmaps and
// composite strip with its size limits. A failure with a message is a normal
// end; anything else is a finding.
#include <QBuffer>
#include <QImageWriter>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "ByteRules.h"
#include "Canvas.h"
#include "Geometry.h"
#include "Picture.h"

namespace {

constexpr QRgb kBackground = 0x2060A0;

void WriteBitmap(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "bmp").write(image);
}

struct Frame {
  frames::ByteRange chunk;
  frames::FrameOffset offset;
};

// The plain marker search must agree with the simplest search there is.
void CheckPlainSearch(std::string_view contents) {
  const std::size_t from = contents.empty() ? 0 : static_cast<unsigned char>(contents[0]) % (contents.size() + 1);
  for (std::size_t start : {std::size_t{0}, from}) {
    if (frames::FindMarkerPlain(contents, start) != contents.find(frames::kFrameMarker, start)) __builtin_trap();
  }
}

void Export(std::string_view contents) {
  const frames::CutPlan plan = frames::PlanCuts(contents);
  std::vector<Frame> cut;
  for (const frames::ByteRange& chunk : plan.loopChunks) cut.push_back({chunk, {}});
  if (plan.lastChunk) cut.push_back({*plan.lastChunk, {}});

  // The measure walk: offsets and sizes only.
  int maxWidth = 0;
  int maxHeight = 0;
  for (std::size_t k = 0; k < cut.size(); ++k) {
    const std::string_view chunk = contents.substr(cut[k].chunk.begin, cut[k].chunk.size());
    if (k > 0) cut[k].offset = frames::ReadFrameOffset(chunk.substr(0, 16));
    const platform::Picture measured =
        platform::DecodeGifPicture(frames::ScratchBytes(contents, plan.header, cut[k].chunk), "la vue", false);
    maxWidth = std::max(maxWidth, measured.Width());
    maxHeight = std::max(maxHeight, measured.Height());
  }

  // The export walk: each frame's bitmap, and the strip while it stays within the limits.
  platform::Canvas strip(0, 0, kBackground, false);
  bool stripRefused = false;
  for (const Frame& frame : cut) {
    platform::Canvas frameBox(0, 0, kBackground, true);
    frameBox.SetPicture(
        platform::DecodeGifPicture(frames::ScratchBytes(contents, plan.header, frame.chunk), "la vue", true));
    const QImage image = frameBox.DrawnImage();
    WriteBitmap(image);
    if (stripRefused) continue;
    const std::int64_t width = std::int64_t{strip.Width()} + maxWidth;
    if (frames::BmpFileBytes(width, maxHeight) > frames::kMaxBitmapFileBytes ||
        width * maxHeight > platform::kMaxPicturePixels) {
      stripRefused = true;
      continue;
    }
    strip.SetHeight(maxHeight);
    if (strip.Width() == 0) {
      const std::int64_t full = static_cast<std::int64_t>(cut.size()) * maxWidth;
      if (full * maxHeight <= platform::kMaxPicturePixels) strip.ReserveWidth(static_cast<int>(full));
    }
    strip.SetWidth(static_cast<int>(width));
    strip.PaintImage(image, strip.Width() - maxWidth + frame.offset.left, frame.offset.top);
  }
  if (!stripRefused && strip.Width() > 0) WriteBitmap(strip.DrawnImage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  CheckPlainSearch(contents);
  try {
    // The preview shows the chosen file itself first.
    platform::DecodeGifPicture(std::string(contents), "l'image", true);
  } catch (const std::exception&) {
  }
  try {
    Export(contents);
  } catch (const std::exception&) {
    // A failure the user would see as a message.
  }
  return 0;
}
