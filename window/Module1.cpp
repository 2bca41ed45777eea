/*
 * Scans the picture row by row, turning each run into a rectangle one pixel high and merging it
 * into the result.
 */
#include "Module1.h"

#include "Controls.h"

using namespace platform::win32;

RegionHandle RegionFromPicture(platform::PictureBox& picture) {
  const DeviceContext context{picture.Image()};
  const int W = picture.GetCanvas().Width();
  const int H = picture.GetCanvas().Height();
  const platform::Colour KeyColour = GetPixel(context, 0, 0);

  RegionHandle result = 0;
  bool first = true;
  bool inside = false;
  int start = 0;
  auto closeRun = [&](int right, int y) {
    inside = false;
    const RegionHandle rect = CreateRectRgn(start, y, right, y + 1);
    // The first rectangle becomes the result itself, so only later ones are deleted after merging.
    if (first) {
      result = rect;
      first = false;
    } else {
      CombineRgn(result, result, rect, RGN_OR);
      DeleteObject(rect);
    }
  };
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const platform::Colour c = GetPixel(context, x, y);
      if (c == KeyColour && inside) closeRun(x, y);
      if (c != KeyColour && !inside) {
        start = x;
        inside = true;
      }
    }
    // A run touching the right edge meets no key pixel, so it ends here.
    if (inside) closeRun(W, y);
  }
  return result;
}
