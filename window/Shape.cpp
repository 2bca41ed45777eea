// The window's outline and its move by the background.
#include "Gif.h"
#include "Module1.h"

namespace win32 = platform::win32;

void Gif::ShapeWindow() {
  // Picture1 measures its inside in pixels, keeps what is drawn on it, takes
  // the size of its picture and has no border, so its drawn image is the skin.
  win32::SetWindowRgn(this, RegionFromPicture(*Picture1), true);
}

void Gif::Form_MouseDown(int, int, float, float) { BeginWindowDrag(); }

void Gif::BeginWindowDrag() {
  win32::ReleaseCapture();
  win32::SendMessageA(this, win32::WM_NCLBUTTONDOWN, win32::HTCAPTION, 0);
}
