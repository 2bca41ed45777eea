// The window's outline and its move by the background.
#include "Gif.h"
#include "Module1.h"

void Gif::ShapeWindow() {
  // Picture1 measures its inside in pixels, keeps what is drawn on it, takes
  // the size of its picture and has no border, so its drawn image is the skin.
  SetWindowRgn(this, RegionFromPicture(*Picture1), true);
}

void Gif::Form_MouseDown(int, int, float, float) { BeginWindowDrag(); }

void Gif::BeginWindowDrag() {
  ReleaseCapture();
  SendMessageA(this, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}
