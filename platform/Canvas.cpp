#include "Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

#include "Errors.h"
#include "WorkPool.h"

namespace platform {

namespace {

QRgb Opaque(QRgb colour) { return 0xFF000000u | (colour & 0xFFFFFFu); }

// Canvases may be as wide as a strip of many frames: only their area is capped.
void CheckCanvasSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) throw PlatformError::Cannot("de donner une taille négative", "à un dessin");
  if (width * height > kMaxPicturePixels) {
    throw PlatformError::Cannot("de créer", "un dessin de " + SizeInPixels(width, height),
                                "la limite est de " + std::to_string(kMaxPicturePixels >> 20) + " mégapixels");
  }
  if (width > kMaxImageWidth) {
    throw PlatformError::Cannot("de créer", "un dessin de " + SizeInPixels(width, height),
                                "la limite est de " + std::to_string(kMaxImageWidth) + " pixels de large");
  }
}

// Canvases this large take their memory straight from the system, in huge
// pages where it allows: a strip of hundreds of megabytes then costs a few
// hundred page faults instead of some hundred thousand.
constexpr std::int64_t kMappedBytes = std::int64_t{8} << 20;

struct Mapping {
  void* at;
  std::size_t size;
};

// An image whose pixels are not set yet.
QImage UnfilledImage(int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (static_cast<std::int64_t>(bytes) >= kMappedBytes) {
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) {
      ::madvise(memory, bytes, MADV_HUGEPAGE);
      auto* mapping = new Mapping{memory, bytes};
      QImage image(
          static_cast<uchar*>(memory), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGB32,
          [](void* info) {
            const auto* taken = static_cast<Mapping*>(info);
            ::munmap(taken->at, taken->size);
            delete taken;
          },
          mapping);
      if (!image.isNull()) return image;
      // No image took the memory, so no cleanup will come.
      ::munmap(memory, bytes);
      delete mapping;
    }
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) {
    throw PlatformError::OutOfMemory("un dessin de " + SizeInPixels(width, height));
  }
  return image;
}

// A large image is filled on several threads: the system clears each page
// as it first provides it, which for a long strip takes longer than anything
// that the export then does with it.
QImage NewImage(int width, int height, QRgb fill) {
  QImage image = UnfilledImage(width, height);
  const QRgb colour = Opaque(fill);
  uchar* const bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  auto fillRows = [bits, bytesPerLine, width, colour](int first, int end) {
    if (end <= first) return;
    QImage rows(bits + first * bytesPerLine, width, end - first, bytesPerLine, QImage::Format_RGB32);
    rows.fill(colour);
  };
  const std::int64_t bytes = image.sizeInBytes();
  const int threads = bytes >= kMappedBytes ? std::min(WorkPool::ThreadsForThisMachine(), height) : 1;
  if (threads <= 1) {
    fillRows(0, height);
    return image;
  }
  auto firstRowOf = [&](int part) { return static_cast<int>(std::int64_t{height} * part / threads); };
  std::vector<std::thread> fillers;
  int part = 0;
  for (; part < threads - 1; ++part) {
    // A system out of threads leaves the rest to this one.
    try {
      fillers.emplace_back(fillRows, firstRowOf(part), firstRowOf(part + 1));
    } catch (const std::system_error&) {
      break;
    }
  }
  fillRows(firstRowOf(part), height);
  for (std::thread& filler : fillers) filler.join();
  return image;
}

// Copies the part of `source` that falls inside dest's first `clipWidth`
// columns, with its top-left corner at (x, y).
void Blit(QImage& dest, int clipWidth, const QImage& source, int x, int y) {
  const QImage opaque = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  // With x = -3, a source 10 wide and clipWidth 5, columns 0 to 4 are filled from source columns 3
  // to 7.
  const int left = std::max(0, x);
  const int right = std::min<std::int64_t>(clipWidth, std::int64_t{x} + opaque.width());
  const int top = std::max(0, y);
  const int bottom = std::min<std::int64_t>(dest.height(), std::int64_t{y} + opaque.height());
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(opaque.constScanLine(row - y)) + (left - x);
    auto* to = reinterpret_cast<QRgb*>(dest.scanLine(row)) + left;
    std::memcpy(to, from, sizeof(QRgb) * static_cast<std::size_t>(right - left));
  }
}

}  // namespace

Canvas::Canvas(int width, int height, QRgb backColor, bool autoSize)
    : width_(width), height_(height), backColor_(backColor & 0xFFFFFFu), autoSize_(autoSize) {}

void Canvas::SetBackColor(QRgb colour) {
  backColor_ = colour & 0xFFFFFFu;
  storage_ = QImage();
  storageValid_ = false;
}

void Canvas::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  if (autoSize_ && !picture_.IsEmpty()) {
    width_ = picture_.Width();
    height_ = picture_.Height();
  }
  storage_ = QImage();
  storageValid_ = false;
}

void Canvas::EnsureStorage() const {
  if (storageValid_) return;
  storage_ = QImage();
  if (width_ > 0 && height_ > 0) {
    if (!picture_.IsEmpty() && picture_.Width() == width_ && picture_.Height() == height_) {
      storage_ = picture_.DrawnOver(backColor_);
    } else {
      storage_ = NewImage(width_, height_, backColor_);
      if (!picture_.IsEmpty()) Blit(storage_, width_, picture_.DrawnOver(backColor_), 0, 0);
    }
  }
  backgroundFrom_ = width_;
  storageValid_ = true;
}

void Canvas::Resize(int width, int height) {
  CheckCanvasSize(width, height);
  if (width == width_ && height == height_) return;
  if (!storageValid_) {
    // Nothing painted yet: the picture over the background is drawn at the new size when needed.
    width_ = width;
    height_ = height;
    return;
  }
  const bool sameRows = !storage_.isNull() && height == storage_.height();
  if (sameRows && width <= storage_.width()) {
    // Columns given up may hold paint; those never used hold the background already.
    const int fillTo = std::min(width, backgroundFrom_);
    if (fillTo > width_) {
      for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(storage_.scanLine(row));
        std::fill(line + width_, line + fillTo, Opaque(backColor_));
      }
    }
    backgroundFrom_ = std::max({backgroundFrom_, width, width_});
  } else if (width == 0 || height == 0) {
    storage_ = QImage();
    backgroundFrom_ = 0;
  } else {
    // Grow the room geometrically so that a canvas widened step by step costs
    // linear time overall.
    int room = width;
    if (sameRows && width > width_) {
      const std::int64_t cap = std::min<std::int64_t>(kMaxPicturePixels / height, kMaxImageWidth);
      room = static_cast<int>(std::max<std::int64_t>(width, std::min<std::int64_t>(2 * std::int64_t{storage_.width()}, cap)));
    }
    QImage grown = NewImage(room, height, backColor_);
    if (!storage_.isNull()) Blit(grown, std::min(width_, width), storage_, 0, 0);
    storage_ = std::move(grown);
    backgroundFrom_ = width;
  }
  width_ = width;
  height_ = height;
}

void Canvas::SetWidth(int width) { Resize(width, height_); }
void Canvas::SetHeight(int height) { Resize(width_, height); }

void Canvas::ReserveWidth(int width) {
  width = std::min(width, kMaxImageWidth);  // room only: the canvas itself never grows wider
  EnsureStorage();
  if (height_ <= 0 || width <= 0 || (!storage_.isNull() && storage_.width() >= width)) return;
  CheckCanvasSize(width, height_);
  QImage grown = NewImage(width, height_, backColor_);
  if (!storage_.isNull()) Blit(grown, width_, storage_, 0, 0);
  storage_ = std::move(grown);
  backgroundFrom_ = width_;
}

void Canvas::PaintImage(const QImage& image, int x, int y) {
  EnsureStorage();
  if (storage_.isNull() || image.isNull()) return;
  if (image.hasAlphaChannel()) {
    QPainter painter(&storage_);
    painter.setClipRect(0, 0, width_, height_);
    painter.drawImage(x, y, image);
    return;
  }
  Blit(storage_, width_, image, x, y);
}

QImage Canvas::DrawnImage() const {
  EnsureStorage();
  if (storage_.isNull() || width_ == 0 || height_ == 0) return {};
  if (storage_.width() == width_) return storage_;
  // The canvas's columns of the wider storage, shared, not copied: the view
  // keeps the pixels alive, and the canvas copies them first if it paints
  // again while the view lives.
  auto* shared = new QImage(storage_);
  QImage view(
      shared->constBits(), width_, height_, shared->bytesPerLine(), shared->format(),
      [](void* info) { delete static_cast<QImage*>(info); }, shared);
  if (view.isNull()) delete shared;  // no view, so no one to let the pixels go
  return view;
}

}  // namespace platform
