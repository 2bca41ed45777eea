// The drawing surface of a picture box: a background colour, an optional
// loaded picture, and a persistent drawn image that keeps what was painted.
// Pixel sizes; no widgets.
#pragma once

#include <QImage>
#include <cstdint>

#include "Picture.h"

namespace platform {

class Canvas {
 public:
  Canvas(int width, int height, QRgb backColor, bool autoSize);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const Picture& GetPicture() const { return picture_; }
  QRgb BackColor() const { return backColor_; }

  // A new background colour clears the drawn image to that colour and draws
  // the picture, if any, over it again.
  void SetBackColor(QRgb colour);
  // With auto-size on, the canvas takes the picture's size.
  void SetPicture(Picture picture);

  // Exact sizes, 0 included. Growing keeps what was painted and fills the new
  // area with the background colour. Throws PlatformError beyond the pixel cap.
  void SetWidth(int width);
  void SetHeight(int height);
  // Room for this many columns without moving pixels again as the canvas grows.
  void ReserveWidth(int width);

  // Paints `image` with its top-left corner at (x, y), unscaled, clipped to the canvas.
  void PaintImage(const QImage& image, int x, int y);

  // The drawn image at the canvas's size; null when the canvas has no area.
  QImage DrawnImage() const;

 private:
  void Resize(int width, int height);
  void EnsureStorage() const;

  int width_;
  int height_;
  QRgb backColor_;
  bool autoSize_;
  Picture picture_;
  // Pixels drawn so far; it may be wider than the canvas (reserved room).
  // Until something is painted the picture over the background is the drawn
  // image, computed when first asked for.
  mutable QImage storage_;
  mutable bool storageValid_ = false;
  // Every column of the storage from this one on holds the background colour
  // (the room that the canvas has not grown into yet); never below the width.
  mutable int backgroundFrom_ = 0;
};

}  // namespace platform
