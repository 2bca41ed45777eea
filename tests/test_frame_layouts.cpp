// Frames whose image descriptor does not follow the Graphic Control Extension
// directly, run through the real export click: each frame must land in the
// strip at the position its own image descriptor gives.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Colour.h"
#include "DrivenWindow.h"
#include "ExportFolders.h"
#include "FileServices.h"
#include "GifFixture.h"
#include "PixelAssertions.h"

namespace {

using fixture::FrameSpec;
using fixture::GifBytes;
using fixture::GifSpec;
using fixture::SamePixels;
using namespace std::string_literals;

constexpr QRgb kBackground = 0x30A050;

// The strip as it should come out: cells as wide as the widest frame, frame k
// at `offsets[k]` inside cell k, cut off at the cell's right edge and the
// strip's bottom.
QImage ExpectedStrip(const std::vector<QPoint>& offsets, const std::vector<QImage>& frames) {
  int cellWidth = 0;
  int height = 0;
  for (const QImage& frame : frames) {
    cellWidth = std::max(cellWidth, frame.width());
    height = std::max(height, frame.height());
  }
  QImage strip(cellWidth * static_cast<int>(frames.size()), height, QImage::Format_RGB32);
  strip.fill(0xFF000000u | kBackground);
  QPainter painter(&strip);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const int cell = static_cast<int>(k) * cellWidth;
    painter.setClipRect(0, 0, cell + cellWidth, height);
    painter.drawImage(cell + offsets[k].x(), offsets[k].y(), frames[k]);
  }
  return strip;
}

// Each frame as its Graphic Control Extension, then `between(k)`, then its
// image; a NETSCAPE loop after the screen descriptor, as encoders write it.
std::string LayoutBytes(const GifSpec& spec, const std::function<std::string(int)>& between) {
  std::string bytes =
      GifBytes().header().screen(spec.screenWidth, spec.screenHeight, 2).palette(spec.globalPalette).loop().bytes();
  for (std::size_t k = 0; k < spec.frames.size(); ++k) {
    const FrameSpec& frame = spec.frames[k];
    bytes += GifBytes().gce(frame.transparentIndex, 10).bytes();
    bytes += between(static_cast<int>(k));
    bytes +=
        GifBytes().image(frame.left, frame.top, frame.width, frame.height, -1, false).lzw(2, frame.indices).bytes();
  }
  return bytes + ";";
}

// An application extension of two sub-blocks, the first a full 255 bytes,
// whose data holds an image separator and the frame marker's bytes.
std::string XmpExtension(int k) {
  std::string data(300, 'x');
  data.replace(10, 6, "\x2C\x05\x00\x00\x21\xF9"s);
  data[20] = static_cast<char>('0' + k % 10);
  std::string out =
      "\x21\xFF\x0B"
      "XMP DataXMP"s;
  out += static_cast<char>(255) + data.substr(0, 255);
  out += static_cast<char>(45) + data.substr(255);
  return out + '\0';
}

// Twelve frames of varied sizes and places inside a 20 x 14 screen, one
// reaching past its cell, every other one with a transparent colour.
GifSpec TwelveFrames() {
  GifSpec spec{.screenWidth = 20, .screenHeight = 14, .globalPalette = fixture::TestPalette(4)};
  for (int k = 0; k < 12; ++k) {
    const int width = 4 + (k * 5) % 9;
    const int height = 3 + (k * 3) % 7;
    FrameSpec frame = fixture::PatternFrame((k * 7) % 11, (k * 2) % 5, width, height, k + 1, 4);
    if (k % 2 == 1) frame.transparentIndex = k % 4;
    spec.frames.push_back(frame);
  }
  spec.frames[5].left = 9;  // 9 + 11 reaches past the 12-pixel cell
  return spec;
}

class FrameLayouts : public fixture::ExportWindow {
 protected:
  void ExportFile(const std::string& bytes) {
    fixture::WriteFile(source_ + "/anim.gif", bytes);
    window_->Choose(source_ + "/anim.gif", dest_);
    window_->gif.picCouleur->SetBackColor(platform::FromQRgb(0xFF000000u | kBackground));
    window_->gif.Image4_Click();
  }

  // Every frame bitmap and the strip, pixel by pixel.
  void ExpectBitmaps(const std::vector<QPoint>& offsets, const std::vector<QImage>& frames) {
    ASSERT_EQ(window_->failures, std::vector<std::string>{});
    const QString folder = QString::fromStdString(dest_ + "/anim/");
    QStringList names;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const QString name = QString("anim %1.bmp").arg(k, 3, 10, QChar('0'));
      names << name;
      EXPECT_TRUE(SamePixels(QImage(folder + name), frames[k])) << name.toStdString();
    }
    const QString strip = QString("anim (%1vues).bmp").arg(frames.size());
    names << strip;
    EXPECT_TRUE(SamePixels(QImage(folder + strip), ExpectedStrip(offsets, frames)));
    names.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), names);
    EXPECT_TRUE(QDir(QString::fromStdString(platform::ScratchFolder())).entryList(QDir::Files).isEmpty());
  }

  // The frames at their own descriptors' places, frame 0 at its cell's corner.
  void ExpectFramesAtTheirPlaces(const GifSpec& spec) {
    std::vector<QPoint> offsets;
    std::vector<QImage> frames;
    for (const FrameSpec& frame : spec.frames) {
      offsets.push_back(offsets.empty() ? QPoint(0, 0) : QPoint(frame.left, frame.top));
      frames.push_back(fixture::ExpectedFrame(frame, spec.globalPalette, kBackground));
    }
    ExpectBitmaps(offsets, frames);
  }

};

TEST_F(FrameLayouts, ApplicationExtensionBetweenEachGraphicControlAndItsImage) {
  const GifSpec spec = TwelveFrames();
  ExportFile(LayoutBytes(spec, XmpExtension));
  ExpectFramesAtTheirPlaces(spec);
}

TEST_F(FrameLayouts, CommentBetweenEachGraphicControlAndItsImage) {
  const GifSpec spec = TwelveFrames();
  ExportFile(LayoutBytes(spec, [](int k) { return GifBytes().comment("vue " + std::to_string(k)).bytes(); }));
  ExpectFramesAtTheirPlaces(spec);
}

TEST_F(FrameLayouts, SeveralBlocksOrNoneBetweenTheGraphicControlAndTheImage) {
  const GifSpec spec = TwelveFrames();
  ExportFile(LayoutBytes(spec, [](int k) {
    switch (k % 3) {
      case 0:
        return std::string();
      case 1:
        return GifBytes().comment("").comment("deux").loop(3).bytes();
      default:
        return XmpExtension(k) + GifBytes().comment(std::string(600, 'c')).bytes();
    }
  }));
  ExpectFramesAtTheirPlaces(spec);
}

// An image without a Graphic Control Extension comes before the first frame
// marker, so every frame's scratch file shows it; after each frame's Graphic
// Control Extension an unknown byte breaks the block structure, and the
// frame's position is taken from bytes 9 to 12 of its chunk.
TEST_F(FrameLayouts, PositionFromBytes9To12WhereTheBlocksCannotBeFollowed) {
  GifSpec spec{.screenWidth = 8, .screenHeight = 6, .globalPalette = fixture::TestPalette(4)};
  const FrameSpec image = fixture::PatternFrame(1, 1, 5, 4, 9, 4);
  const std::vector<QPoint> offsets = {{0, 0}, {2, 1}, {3, 0}, {1, 3}};
  std::string bytes = GifBytes().header().screen(8, 6, 2).palette(spec.globalPalette).bytes();
  bytes += GifBytes().image(1, 1, 5, 4, -1, false).lzw(2, image.indices).bytes();
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    bytes += GifBytes().gce(-1, 10).bytes() + "\x99"s;
    // Bytes 9 to 12 of the chunk: left and top, low byte first.
    bytes += GifBytes().raw({static_cast<uint8_t>(offsets[k].x()), 0, static_cast<uint8_t>(offsets[k].y()), 0}).bytes();
    bytes += "\x05\x00\x04\x00\x00"s;
  }
  bytes += "\x00\x3B"s;
  ExportFile(bytes);
  ExpectBitmaps(offsets,
                std::vector<QImage>(offsets.size(), fixture::ExpectedFrame(image, spec.globalPalette, kBackground)));
}

}  // namespace
