/*
 * Draws the simple controls with QPainter, or, for the text box and scroll bar, wraps a Qt widget
 * that fills the control and holds its state. A design row reaches a control through
 * ApplyOwnDesign, which passes it to the same setters that other code calls. Positions and sizes
 * given to Move are in the control's units, while fonts, pictures and canvases measure in pixels,
 * so the code multiplies by UnitsPerPixel on the way out. Labels, image boxes and picture boxes
 * resize themselves to their content.
 */
#include "SimpleControls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace platform {

Frame::Frame(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void Frame::ApplyOwnDesign(const DesignRow& row) {
  SetBorder(row.border);
  SetCaption(DesignText(row.caption));
}

void Frame::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Frame::SetBorder(bool border) {
  border_ = border;
  update();
}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBackground(painter);
  if (!border_) return;
  const QFontMetrics metrics(font());
  // The top line runs through the middle of the caption's height: with a font 16 pixels high it
  // lies at y = 8.
  const int lineY = metrics.height() / 2;
  painter.setPen(ToQColor(ForeColor()));
  // drawRect puts its right and bottom lines one pixel beyond the rectangle's size, so both are
  // drawn in to stay inside the widget.
  painter.drawRect(rect().adjusted(0, lineY, -1, -1));
  if (caption_.isEmpty()) return;
  const QRect captionBox(8, 0, metrics.horizontalAdvance(caption_) + 4, metrics.height());
  // Filling the caption's box with the back colour interrupts the border line behind the text, so
  // this must come after drawRect and before drawText.
  painter.fillRect(captionBox, ToQColor(BackColor()));
  painter.drawText(captionBox, Qt::AlignCenter, caption_);
}

Label::Label(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void Label::ApplyOwnDesign(const DesignRow& row) {
  SetAlignment(DesignAlignment(row.align));
  SetTransparent(row.transparent);
  SetWordWrap(row.wordWrap);
  SetCaption(DesignText(row.caption));
  // Auto-size comes last, so that a new label is fitted once, with its alignment, wrapping and
  // caption already in place.
  SetAutoSize(row.autoSize);
}

void Label::SetCaption(const QString& caption) {
  caption_ = caption;
  FitCaption();
  update();
}

// Repaints but does not refit: the new alignment decides which edge stays put only at the next
// fit.
void Label::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  update();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitCaption();
}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  FitCaption();
}

void Label::changeEvent(QEvent* event) {
  // A new font changes the measured size of the same caption, so the fit has to be done again.
  if (event->type() == QEvent::FontChange) FitCaption();
  Control::changeEvent(event);
}

void Label::FitCaption() {
  if (!autoSize_) return;
  const QFontMetrics metrics(font());
  const float units = static_cast<float>(UnitsPerPixel());
  if (wordWrap_) {
    // With word wrap the width is given and only the height is sought; the very tall rectangle
    // leaves room for as many lines as needed. The maximum below keeps an empty caption one line
    // high.
    const QRect needed = metrics.boundingRect(QRect(0, 0, width(), 1 << 20), Qt::TextWordWrap, caption_);
    Move(Left(), Top(), Width(), static_cast<float>(std::max(needed.height(), metrics.height())) * units);
    return;
  }
  // Rounded up to whole pixels so that the last letter is not cut: a caption 40.2 pixels wide at
  // 15 units a pixel gets 41 * 15 = 615 units.
  const float width = std::ceil(static_cast<float>(QFontMetricsF(font()).horizontalAdvance(caption_))) * units;
  const float height = static_cast<float>(metrics.height()) * units;
  float left = Left();
  // Moves the left edge by the change in width. A label at 100, 900 wide, that shrinks to 600 goes
  // to 400 when right-aligned (right edge still 1000) and to 250 when centred (middle still 550).
  if (alignment_ & Qt::AlignRight) left += Width() - width;
  if (alignment_ & Qt::AlignHCenter) left += (Width() - width) / 2;
  Move(left, Top(), width, height);
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) PaintBackground(painter);
  painter.setPen(ToQColor(ForeColor()));
  painter.setFont(font());
  // A fitted single line is drawn without wrapping, so a small difference between measuring and
  // drawing cannot push its last word onto a second line. A label without auto-size wraps whatever
  // wordWrap_ says.
  const bool oneLine = autoSize_ && !wordWrap_;
  painter.drawText(rect(), static_cast<int>(alignment_) | Qt::AlignTop | (oneLine ? 0 : Qt::TextWordWrap), caption_);
}

ImageBox::ImageBox(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {
  // paintEvent fills no background, so what lies beneath shows around the picture and through its
  // clear parts.
  setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::ApplyOwnDesign(const DesignRow& row) { SetPicture(DesignPicture(row.picture)); }

void ImageBox::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  // An empty picture leaves the box at its present size, so clearing it does not collapse it.
  if (!stretch_ && !picture_.IsEmpty()) {
    Move(Left(), Top(), static_cast<float>(picture_.Width() * UnitsPerPixel()),
         static_cast<float>(picture_.Height() * UnitsPerPixel()));
  }
  update();
}

// Turning stretch off does not resize the box; it takes a picture's size at the next SetPicture.
void ImageBox::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  if (picture_.IsEmpty()) return;
  QPainter painter(this);
  const QImage image = picture_.Image();
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
  } else {
    painter.drawImage(0, 0, image);
  }
}

PictureBox::PictureBox(QWidget* parent, int unitsPerPixel, bool autoSize)
    : Control(parent, unitsPerPixel), canvas_(0, 0, 0xFFFFFF, autoSize) {}

void PictureBox::ApplyOwnDesign(const DesignRow& row) {
  // A row without a picture leaves the canvas, and so the box's size, as it was.
  if (!row.picture.empty()) SetPicture(DesignPicture(row.picture));
}

void PictureBox::SetBackColor(Colour colour) {
  // The control and the canvas each keep a back colour, in different formats, and both must be set
  // to stay alike.
  Control::SetBackColor(colour);
  canvas_.SetBackColor(ToQRgb(colour));
}

// The canvas decides the size and the control takes it over. Every method here that may change the
// canvas's size must end with this call, or the widget would clip the image or show bare
// background beside it.
void PictureBox::FollowCanvas() {
  Move(Left(), Top(), static_cast<float>(canvas_.Width() * UnitsPerPixel()),
       static_cast<float>(canvas_.Height() * UnitsPerPixel()));
  update();
}

void PictureBox::SetPicture(Picture picture) {
  canvas_.SetPicture(std::move(picture));
  FollowCanvas();
}

void PictureBox::SetWidth(float value) {
  // Rounds to whole pixels, so the width read back can differ from the one set: 1000 units at 15 a
  // pixel are 66.67, hence 67 pixels or 1005 units.
  canvas_.SetWidth(static_cast<int>(std::lround(value / UnitsPerPixel())));
  FollowCanvas();
}

void PictureBox::SetInnerWidth(int pixels) {
  canvas_.SetWidth(pixels);
  FollowCanvas();
}

void PictureBox::SetHeight(float value) {
  canvas_.SetHeight(static_cast<int>(std::lround(value / UnitsPerPixel())));
  FollowCanvas();
}

void PictureBox::PaintPicture(const QImage& image, int x, int y) {
  canvas_.PaintImage(image, x, y);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBackground(painter);
  // A hidden box that is rendered all the same gives only its background.
  if (isVisible()) painter.drawImage(0, 0, canvas_.DrawnImage());
}

CommandButton::CommandButton(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void CommandButton::ApplyOwnDesign(const DesignRow& row) { Caption = DesignText(row.caption); }

void CommandButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(Enabled() ? palette().buttonText().color() : palette().color(QPalette::Disabled, QPalette::ButtonText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect(), Qt::AlignCenter, Caption);
}

TextBox::TextBox(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel), edit_(new QLineEdit(this)) {
  AdoptInner(edit_);
}

void TextBox::ApplyOwnDesign(const DesignRow& row) {
  SetAlignment(DesignAlignment(row.align));
  SetBorder(row.border);
  SetLocked(row.readOnly);
  SetText(DesignText(row.caption));
}

QString TextBox::Text() const { return edit_->text(); }

void TextBox::SetText(const QString& text) { edit_->setText(text); }

bool TextBox::Locked() const { return edit_->isReadOnly(); }

void TextBox::SetLocked(bool locked) { edit_->setReadOnly(locked); }

// setAlignment replaces the vertical part too, so the centring is added again at each call.
void TextBox::SetAlignment(Qt::Alignment alignment) { edit_->setAlignment(alignment | Qt::AlignVCenter); }

void TextBox::SetBorder(bool border) { edit_->setFrame(border); }

void TextBox::resizeEvent(QResizeEvent*) { edit_->setGeometry(rect()); }

void TextBox::ColoursChanged() { ShareColoursWith(edit_); }

HScrollBar::HScrollBar(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), bar_(new QScrollBar(Qt::Horizontal, this)) {
  // Without this, valueChanged, and with it Change, would come at every step of a dragged thumb.
  bar_->setTracking(false);
  bar_->setFocusPolicy(Qt::StrongFocus);
  AdoptInner(bar_);
  QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] {
    // Change is looked up when the signal arrives, so it may be set or replaced at any time, or
    // left empty.
    if (Change) Change();
  });
}

void HScrollBar::ApplyOwnDesign(const DesignRow& row) {
  // The range must come before the value: QScrollBar limits a value to the range in force, at
  // first 0 to 99, so a value of 250 set too early would stay at 99.
  SetRange(row.scroll.min, row.scroll.max);
  SetSmallChange(row.scroll.smallChange);
  SetLargeChange(row.scroll.largeChange);
  SetValue(row.scroll.value);
}

void HScrollBar::SetRange(int min, int max) { bar_->setRange(min, max); }
void HScrollBar::SetSmallChange(int step) { bar_->setSingleStep(step); }
void HScrollBar::SetLargeChange(int step) { bar_->setPageStep(step); }
int HScrollBar::Value() const { return bar_->value(); }
// A value outside the range is brought to its nearer end; setting the value the bar already has
// raises no Change.
void HScrollBar::SetValue(int value) { bar_->setValue(value); }

void HScrollBar::resizeEvent(QResizeEvent*) { bar_->setGeometry(rect()); }

// The arrow keys move the thumb the way they point; Qt's scroll bars turn them round.
bool HScrollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bar_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      // Steps by the small change and raises Change through valueChanged like other moves.
      // Returning true keeps the key from the bar, which would otherwise step a second time.
      bar_->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
      return true;
    }
  }
  return Control::eventFilter(watched, event);
}

Shape::Shape(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::ApplyOwnDesign(const DesignRow& row) { SetRounded(row.rounded); }

void Shape::SetRounded(bool rounded) {
  rounded_ = rounded;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(ToQColor(ForeColor()), 1));
  painter.setBrush(Qt::NoBrush);
  // Half a pixel in on each side, the one-pixel pen covers whole pixels and stays inside the
  // widget.
  const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (!rounded_) {
    painter.drawRect(outline);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  // The corners are 10 pixels round, but at most a quarter of the shorter side: a shape of 100 by
  // 20 has an outline 19 high and a radius of 4.75.
  const qreal radius = std::min<qreal>(10.0, std::min(outline.width(), outline.height()) / 4.0);
  painter.drawRoundedRect(outline, radius, radius);
}

}  // namespace platform
