// Pictures: the first image of a GIF file, decoded with giflib, or an image
// handed over from another control. A picture loaded from a file decodes its
// pixels only when they are first needed, so reading its size is cheap.
#pragma once

#include <QImage>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace platform {

// Any side that a GIF can hold (up to 65,535 pixels) is taken; the area is
// capped, which bounds the memory of a picture and the size of its bitmap.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{128} << 20;  // 128 megapixels
// QImage holds no 32-bit image wider than this (67,108,863 pixels); only a
// strip of many frames comes near it.
inline constexpr int kMaxImageWidth = (std::numeric_limits<int>::max() - 31) / 32;

// Throws PlatformError naming `what` when w x h is not a picture size we accept.
void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& what);

class Picture {
 public:
  Picture() = default;  // the empty picture
  explicit Picture(QImage drawn);

  bool IsEmpty() const { return data_ == nullptr; }
  int Width() const;
  int Height() const;

  // The picture's pixels, transparent ones with alpha 0. Throws PlatformError
  // when a lazily loaded file turns out not to decode.
  QImage Image() const;
  // The picture drawn over a background colour (0xRRGGBB): an opaque image.
  QImage DrawnOver(QRgb background) const;

  struct Data;

 private:
  explicit Picture(std::shared_ptr<Data> data) : data_(std::move(data)) {}
  friend Picture DecodeGifPicture(std::string bytes, const std::string& name, bool decodeNow);
  std::shared_ptr<Data> data_;
};

// The first image of a GIF held in `bytes`, at its own rectangle, with its
// local or the global colour table, de-interlaced, and its transparent index.
// Bytes missing after the end read as a block terminator and a trailer, so
// scratch files that stop short of their last 0x00 decode in full. `name`
// describes the picture in error messages ("l'image « /x/a.gif »"). With decodeNow false only the header and the
// image descriptor are checked here.
Picture DecodeGifPicture(std::string bytes, const std::string& name, bool decodeNow = true);

// How messages name a picture read from a file: "l'image « /x/a.gif »".
std::string PictureName(const std::string& path);

// Reads and decodes the file; throws PlatformError naming the picture (by
// `description`, else by its path) and the cause.
Picture LoadPicture(const std::string& path, bool decodeNow = true, const std::string& description = {});

// Saves as a 24-bit BMP file so that a failed save never leaves a
// half-written file under `path` (BitmapFile.h). The file is not synced to
// the disk: SyncFileSystemOf does that once for many files.
void SaveBitmap(const QImage& image, const std::string& path);

}  // namespace platform
