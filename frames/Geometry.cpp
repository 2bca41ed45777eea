/*
 * Shrinks boxes to fixed limits and computes the size of 24-bit BMP files.
 */
#include "Geometry.h"

namespace frames {

PreviewBox FitPreviewBox(PreviewBox box) {
  if (box.height > kPreviewMaxHeight) {
    box.stretch = true;
    const float scale = box.height / kPreviewMaxHeight;
    box.height = box.height / scale;
    box.width = box.width / scale;
  }
  // The height stays as scaled, so proportions can change here: 400 x 114 becomes 200 x 57, then
  // 110 x 57.
  if (box.width > kPreviewMaxWidth) box.width = kPreviewMaxWidth;
  box.left = kPreviewLeft;
  box.top = kPreviewCentreY - box.height / 2;
  return box;
}

CompositeView FitCompositeViewBox(float width, float height) {
  CompositeView view{width, height, false};
  if (view.height > kCompositeViewHeight) {
    const float ratio = view.height / kCompositeViewHeight;
    view.height = view.height / ratio;
    view.width = view.width / ratio;
  }
  // Compares the scaled width, not the one passed in.
  view.showExtractLabel = view.width > kCompositeViewWidth;
  return view;
}

// Integer division rounds up to a multiple of 4: width 5 gives 18 / 4 * 4 = 16.
std::int64_t BmpRowBytes(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

std::int64_t BmpFileBytes(std::int64_t width, std::int64_t height) { return kBmpHeaderBytes + BmpRowBytes(width) * height; }

}  // namespace frames
