// Sizes and places that the preview and the composite view are fitted to.
// Single-precision arithmetic, as the boxes store their geometry.
#pragma once

#include <cstdint>

namespace frames {

// The preview box, in pixels of the window.
struct PreviewBox {
  float left = 0, top = 0, width = 0, height = 0;
  bool stretch = false;
  bool operator==(const PreviewBox&) const = default;
};
inline constexpr float kPreviewMaxHeight = 57;
inline constexpr float kPreviewMaxWidth = 110;
inline constexpr float kPreviewLeft = 305;
inline constexpr float kPreviewCentreY = 172;
PreviewBox FitPreviewBox(PreviewBox box);

// The composite view, in twips of the bottom strip.
struct CompositeView {
  float width = 0, height = 0;
  bool showExtractLabel = false;  // the view shows only part of the strip
  bool operator==(const CompositeView&) const = default;
};
inline constexpr float kCompositeViewHeight = 855;
inline constexpr float kCompositeViewWidth = 6540;
CompositeView FitCompositeViewBox(float width, float height);

// The composite strip is saved as one 24-bit bitmap, whose file must stay
// within 2^31 - 1 bytes.
inline constexpr std::int64_t kMaxBitmapFileBytes = 2147483647;  // 2^31 - 1
inline constexpr std::int64_t kBmpHeaderBytes = 54;                // file and info headers, no colour table
// A 24-bit bitmap's row in the file: 3 bytes a pixel, padded to 4 bytes.
std::int64_t BmpRowBytes(std::int64_t width);
std::int64_t BmpFileBytes(std::int64_t width, std::int64_t height);

}  // namespace frames
