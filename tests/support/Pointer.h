// Mouse input at points of a window, each event sent to the widget under the
// point as the window system delivers it: the deepest child there, shapes
// passed over since they take no mouse input, the window itself where no
// child stands.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QStyle>

class QScrollBar;
class QWidget;

namespace fixture {

// A mouse event sent to `widget` at its own point `at`, with `held` the
// buttons down after it; presses and releases are of the left button.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held);

QWidget* WidgetAt(QWidget& window, QPoint at);
void MoveTo(QWidget& window, QPoint at, Qt::MouseButtons held = Qt::NoButton);
void ClickAt(QWidget& window, QPoint at);

// Where a widget stands on the window, in pixels.
QRect PlaceOn(const QWidget& window, const QWidget& widget);

// Where a part of a scroll bar lies in it: an arrow, the track on either side
// of the thumb, the thumb.
QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part);

}  // namespace fixture
