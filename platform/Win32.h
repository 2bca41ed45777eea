// The Windows system functions that the window calls, under their own names,
// as a small layer over Qt. A region handle is a number that stands for a
// QRegion kept in a table until it is deleted or handed to a window.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>

#include "Colour.h"

class QWidget;

namespace platform::win32 {

using RegionHandle = std::int32_t;

// What a picture box draws on: its drawn image, pixel for pixel.
struct DeviceContext {
  QImage image;
};

inline constexpr Colour CLR_INVALID = 0xFFFFFFFFu;
inline constexpr int RGN_OR = 2;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr unsigned WM_NCLBUTTONDOWN = 0xA1;
inline constexpr std::uintptr_t HTCAPTION = 2;

// The colour at (x, y), red in the lowest byte; CLR_INVALID outside the image.
Colour GetPixel(const DeviceContext& context, int x, int y);

// A new rectangle region; right and bottom are exclusive.
RegionHandle CreateRectRgn(int left, int top, int right, int bottom);
// destination := first OR second (the only mode). The kind of the result, or 0
// when a handle is unknown or the mode is another.
int CombineRgn(RegionHandle destination, RegionHandle first, RegionHandle second, int mode);
bool DeleteObject(RegionHandle region);

// Gives the window the region as its mask, in window coordinates; 0 gives it
// back its full rectangle. The window owns the region from then on: its handle
// leaves the table. Returns 0 when the window or the handle is unknown.
int SetWindowRgn(QWidget* window, RegionHandle region, bool redraw);

// Ends a mouse grab that a widget of this program holds.
bool ReleaseCapture();

// WM_NCLBUTTONDOWN with HTCAPTION moves the window with the pointer until the
// button is released. Where the window manager offers a move, it runs that move
// on after this returns; otherwise the window follows the pointer here and the
// call returns once the button is released. Other messages are not handled.
std::intptr_t SendMessageA(QWidget* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// The region that a live handle stands for; empty for an unknown handle.
QRegion RegionOf(RegionHandle region);
int LiveRegionCount();

// Regions created since the last reset, and the most alive at once.
struct RegionCounts {
  int created = 0;
  int mostAlive = 0;
};
RegionCounts RegionCountsSinceReset();
void ResetRegionCounts();

}  // namespace platform::win32
