// The base of the window toolkit's controls, on Qt widgets.
//
// Each control keeps its place and size in its container's unit: pixels on
// the window, twips (15 to a pixel) inside a frame. Mouse events go to the
// control under the pointer and never pass on to its container.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "Colour.h"
#include "DesignRow.h"

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

// The button and shift codes that mouse handlers receive: left 1, right 2,
// middle 4; shift 1, control 2, alt 4.
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

class Control : public QWidget {
 public:
  Control(QWidget* parent, int unitsPerPixel);

  // Takes font, colours, place, tip and pointer from the row, then what the
  // control's own kind takes from it, then its visibility: font and place come
  // first so that auto-sized labels fit their caption as drawn.
  void ApplyDesign(const DesignRow& row);

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetLeft(float value) { Move(value, top_, width_, height_); }
  void SetTop(float value) { Move(left_, value, width_, height_); }
  virtual void SetWidth(float value) { Move(left_, top_, value, height_); }
  virtual void SetHeight(float value) { Move(left_, top_, width_, value); }
  void Move(float left, float top, float width, float height);
  int UnitsPerPixel() const { return unitsPerPixel_; }

  // The control's own visibility flag, whatever its container shows.
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool visible) { setVisible(visible); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  Colour BackColor() const { return backColor_; }
  virtual void SetBackColor(Colour colour);
  Colour ForeColor() const { return foreColor_; }
  void SetForeColor(Colour colour);

  // With a custom pointer the control shows its own cursor picture once it
  // has one; until then the default pointer. An icon points with its middle,
  // as an icon taken for a cursor does on Windows.
  void SetCustomPointer(bool custom) { customPointer_ = custom; }
  void SetMouseIcon(const QImage& icon);

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void(int button, int shift, float x, float y)> MouseMove;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PaintBackground(QPainter& painter);
  // Called after the back or fore colour changed.
  virtual void ColoursChanged() {}
  // A Qt widget inside the control: its presses and moves raise this
  // control's MouseDown and MouseMove, and go no further than the control.
  void AdoptInner(QWidget* inner);
  // Makes an inner Qt widget draw with the control's colours.
  void ShareColoursWith(QWidget* inner) const;
  // What a kind of control takes from its design row besides what every control takes.
  virtual void ApplyOwnDesign(const DesignRow&) {}

 private:
  void RaiseMouse(const std::function<void(int, int, float, float)>& handler, QMouseEvent* event, const QPointF& at,
                  Qt::MouseButtons buttons);
  int unitsPerPixel_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool pressed_ = false;
  std::optional<std::uint64_t> lastPressTime_;  // the event's timestamp, milliseconds
  bool customPointer_ = false;
  Colour backColor_ = 0xFFFFFFu;
  Colour foreColor_ = 0;
};

}  // namespace platform
