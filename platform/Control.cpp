/*
 * Holds a control's place in its container's unit, applies design rows and turns Qt mouse events
 * into handler calls. Mouse input comes by two routes, the control's own event overrides and
 * eventFilter for widgets passed to AdoptInner; both meet in RaiseMouse, which converts pixels to
 * units. The press, release and double-click overrides share pressed_ and lastPressTime_, which
 * decide between Click and DblClick. Events of inner widgets leave that state alone.
 */
#include "Control.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include "Fonts.h"

namespace platform {

namespace {

// Rounds to the nearest pixel: 100 twips at 15 to a pixel are 6.67, so 7.
int ToPixels(float value, int unitsPerPixel) { return static_cast<int>(std::lround(value / unitsPerPixel)); }

}  // namespace

// Codes add up: left and middle together give 5, no button gives 0.
int MouseButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

Control::Control(QWidget* parent, int unitsPerPixel) : QWidget(parent), unitsPerPixel_(unitsPerPixel) {
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
}

// The values are kept unrounded, so Left() still returns 100 when the widget stands at pixel 7.
// Negative sizes become 0.
void Control::Move(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0.0f, width);
  height_ = std::max(0.0f, height);
  setGeometry(ToPixels(left_, unitsPerPixel_), ToPixels(top_, unitsPerPixel_), ToPixels(width_, unitsPerPixel_),
              ToPixels(height_, unitsPerPixel_));
}

// Sets only the control's own flag. Qt's enabled state is untouched, so Qt goes on delivering
// mouse events.
void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void Control::SetBackColor(Colour colour) {
  backColor_ = colour;
  ColoursChanged();
  update();
}

void Control::SetForeColor(Colour colour) {
  foreColor_ = colour;
  ColoursChanged();
  update();
}

void Control::SetMouseIcon(const QImage& icon) {
  // The icon is ignored unless SetCustomPointer(true) came first.
  if (customPointer_ && !icon.isNull()) {
    setCursor(QCursor(QPixmap::fromImage(icon), icon.width() / 2, icon.height() / 2));
  }
}

void Control::ApplyDesign(const DesignRow& row) {
  if (!row.font.name.empty()) setFont(DesignFont(row.font.name, row.font.points, row.font.bold, row.font.underline));
  if (row.systemColours) {
    const QPalette system = QApplication::palette();
    SetBackColor(FromQRgb(system.color(QPalette::Base).rgb()));
    SetForeColor(FromQRgb(system.color(QPalette::Text).rgb()));
  } else {
    SetBackColor(row.backColor);
    SetForeColor(row.foreColor);
  }
  Move(row.left, row.top, row.width, row.height);
  if (!row.toolTip.empty()) setToolTip(DesignText(row.toolTip));
  SetCustomPointer(row.customCursor);
  ApplyOwnDesign(row);
  // Comes last, so the control appears with everything above already in place.
  setVisible(row.visible);
}

void Control::ShareColoursWith(QWidget* inner) const {
  QPalette colours = QApplication::palette(inner);
  // The disabled group and all other roles keep the application's colours for this kind of widget.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Base, ToQColor(backColor_));
    colours.setColor(group, QPalette::Text, ToQColor(foreColor_));
  }
  inner->setPalette(colours);
}

void Control::AdoptInner(QWidget* inner) {
  // Otherwise a press that the inner widget ignores would also reach mousePressEvent, and
  // MouseDown would be raised twice.
  inner->setAttribute(Qt::WA_NoMousePropagation);
  inner->setMouseTracking(true);
  inner->installEventFilter(this);
}

bool Control::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // An inner widget at (10, 5) pressed at its own (3, 2) reports (13, 7) in the control.
    const QPointF at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position());
    if (type == QEvent::MouseButtonPress) {
      // A press reports the one button that went down, a move all those held.
      RaiseMouse(MouseDown, mouse, at, mouse->button());
    } else {
      RaiseMouse(MouseMove, mouse, at, mouse->buttons());
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Control::RaiseMouse(const std::function<void(int, int, float, float)>& handler, QMouseEvent* event,
                         const QPointF& at, Qt::MouseButtons buttons) {
  if (!handler) return;
  // Pixel (4, 2) inside a frame is handed over as (60, 30) twips.
  const QPointF inUnits = at * unitsPerPixel_;
  handler(MouseButtonCode(buttons), ShiftCode(event->modifiers()), static_cast<float>(inUnits.x()),
          static_cast<float>(inUnits.y()));
}

void Control::PaintBackground(QPainter& painter) { painter.fillRect(rect(), ToQColor(backColor_)); }

void Control::mousePressEvent(QMouseEvent* event) {
  event->accept();
  pressed_ = true;
  lastPressTime_ = event->timestamp();
  RaiseMouse(MouseDown, event, event->position(), event->button());
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool wasPressed = pressed_;
  // Cleared before Click runs, so the handler finds the press finished. Dragging off the control
  // before letting go gives no Click.
  pressed_ = false;
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click) Click();
}

// Qt makes the second of two quick clicks anywhere in the window a
// double-click, in place of its press. It is this control's double-click only
// when the first click landed here too; when that click uncovered the control
// or brought it under the pointer, it is a press of its own.
void Control::mouseDoubleClickEvent(QMouseEvent* event) {
  const auto interval = std::uint64_t(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // With an interval of 400 ms, a press at 1000 and this event at 1300 make a double-click. Before
  // any press the time is empty and the test fails.
  const bool firstClickHere = lastPressTime_ && event->timestamp() - *lastPressTime_ <= interval;
  if (!firstClickHere) return mousePressEvent(event);
  event->accept();
  // pressed_ stays false here, so the release that follows raises no second Click.
  if (event->button() == Qt::LeftButton && DblClick) DblClick();
}

void Control::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  RaiseMouse(MouseMove, event, event->position(), event->buttons());
}

}  // namespace platform
