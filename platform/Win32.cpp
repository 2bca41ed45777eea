/*
 * Answers a few Windows calls with Qt: pixel reading, regions, mouse capture and dragging a window
 * by its caption. Regions live in one table shared by the functions here; a handle enters it in
 * CreateRectRgn and leaves it through DeleteObject or a successful SetWindowRgn. The table has no
 * lock, so the region calls belong on one thread. A caption press sent to SendMessageA becomes a
 * system move or, failing that, a nested event loop that follows the pointer.
 */
#include "Win32.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>

namespace platform::win32 {

namespace {

struct RegionTable {
  std::map<RegionHandle, QRegion> regions;
  // Raised before use, so the first handle is 1 and 0 stays free to mean "no region" in
  // SetWindowRgn. Numbers of deleted regions are not given out again.
  RegionHandle lastHandle = 0;
  RegionCounts counts;
};

RegionTable& Regions() {
  static RegionTable table;
  return table;
}

// The pointer holds until that entry is erased; adding other regions to the map does not move it.
QRegion* Find(RegionHandle handle) {
  auto& regions = Regions().regions;
  const auto found = regions.find(handle);
  return found == regions.end() ? nullptr : &found->second;
}

// Moves the window by the pointer's travel since the start until a button is
// released, the window is gone or no button is held any more. It takes the
// pointer's moves for itself; the release goes on to the window, so that the
// press that started the move ends as usual.
class PointerFollower : public QObject {
 public:
  explicit PointerFollower(QWidget* window)
      : window_(window), windowStart_(window->pos()), pointerStart_(QCursor::pos()) {}

  void Run() {
    // Filtering at the application catches mouse events whichever widget they are meant for; the
    // grab brings in moves made outside the window.
    qApp->installEventFilter(this);
    window_->grabMouse();
    connect(window_, &QObject::destroyed, &loop_, &QEventLoop::quit);
    loop_.exec();
    // The window may have been destroyed inside the loop; the QPointer is then null.
    if (window_ != nullptr) window_->releaseMouse();
    qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A move with no button held means the release went elsewhere; without this check the loop
        // would go on.
        if (mouse->buttons() == Qt::NoButton) {
          loop_.quit();
        } else if (window_ != nullptr) {
          // Reckoned from the start, so errors do not add up: a window at (100, 100) whose pointer
          // went from (150, 120) to (180, 110) goes to (130, 90).
          window_->move(windowStart_ + mouse->globalPosition().toPoint() - pointerStart_);
        }
        return true;
      }
      case QEvent::MouseButtonRelease:
        loop_.quit();
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> window_;
  QPoint windowStart_;
  QPoint pointerStart_;
  QEventLoop loop_;
};

void MoveWithPointer(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (handle != nullptr && handle->startSystemMove()) return;
  // With no button down, no release would come to end the follower's loop.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
  PointerFollower(window).Run();
}

}  // namespace

Colour GetPixel(const DeviceContext& context, int x, int y) {
  if (!context.image.valid(x, y)) return CLR_INVALID;
  return FromQRgb(context.image.pixel(x, y));
}

RegionHandle CreateRectRgn(int left, int top, int right, int bottom) {
  RegionTable& table = Regions();
  const RegionHandle handle = ++table.lastHandle;
  table.regions[handle] = QRegion(QRect(left, top, right - left, bottom - top).normalized());
  ++table.counts.created;
  table.counts.mostAlive = std::max(table.counts.mostAlive, static_cast<int>(table.regions.size()));
  return handle;
}

int CombineRgn(RegionHandle destination, RegionHandle first, RegionHandle second, int mode) {
  QRegion* target = Find(destination);
  const QRegion* one = Find(first);
  const QRegion* two = Find(second);
  if (target == nullptr || one == nullptr || two == nullptr || mode != RGN_OR) return 0;
  *target = one->united(*two);
  if (target->isEmpty()) return NULLREGION;
  return target->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool DeleteObject(RegionHandle region) { return Regions().regions.erase(region) == 1; }

int SetWindowRgn(QWidget* window, RegionHandle region, bool redraw) {
  if (window == nullptr) return 0;
  if (region == 0) {
    window->clearMask();
  } else {
    auto& regions = Regions().regions;
    const auto found = regions.find(region);
    if (found == regions.end()) return 0;
    window->setMask(found->second);
    // From here the handle is unknown: a later DeleteObject on it returns false and does no harm.
    regions.erase(found);
  }
  if (redraw) window->update();
  return 1;
}

bool ReleaseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  return true;
}

std::intptr_t SendMessageA(QWidget* window, unsigned message, std::uintptr_t wParam, std::intptr_t) {
  // A message to a child widget moves the top-level window that holds it.
  if (window != nullptr && message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) MoveWithPointer(window->window());
  return 0;
}

QRegion RegionOf(RegionHandle region) {
  const QRegion* found = Find(region);
  return found == nullptr ? QRegion() : *found;
}

int LiveRegionCount() { return static_cast<int>(Regions().regions.size()); }

RegionCounts RegionCountsSinceReset() { return Regions().counts; }

// Regions still alive count towards the new peak: with three alive it starts at 3, not 0.
void ResetRegionCounts() { Regions().counts = RegionCounts{0, LiveRegionCount()}; }

}  // namespace platform::win32
