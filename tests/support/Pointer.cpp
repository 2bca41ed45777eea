/*
 * Sends synthetic left-button events straight to the widget under a window point, and finds the
 * places to aim at. Points arrive in window pixels and are mapped to the target's own before
 * SendMouse, which delivers at once: the handlers have run when it returns.
 */
#include "Pointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWidget>

namespace fixture {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  // Qt gives a move no button of its own; buttons down during a drag are passed in `held`.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

QWidget* WidgetAt(QWidget& window, QPoint at) {
  QWidget* child = window.childAt(at);
  // childAt finds nothing over bare background, so the window itself takes the event.
  return child != nullptr ? child : &window;
}

void MoveTo(QWidget& window, QPoint at, Qt::MouseButtons held) {
  QWidget* target = WidgetAt(window, at);
  SendMouse(target, QEvent::MouseMove, target->mapFrom(&window, at), held);
}

void ClickAt(QWidget& window, QPoint at) {
  QWidget* target = WidgetAt(window, at);
  const QPoint local = target->mapFrom(&window, at);
  SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
  // On release `held` no longer includes the button just let go.
  SendMouse(target, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

QRect PlaceOn(const QWidget& window, const QWidget& widget) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
  // The style computes the part's rectangle from these values, so they have to mirror the bar's
  // current range and position.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

}  // namespace fixture
