#include "Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "Errors.h"
#include "FileServices.h"
#include "ResumeNext.h"

namespace platform {

namespace {

int ToPixels(float value, int unitsPerPixel) { return static_cast<int>(std::lround(value / unitsPerPixel)); }

// Inner Qt widgets draw with the control's colours.
void PaintWith(QWidget* inner, Colour back, Colour fore) {
  QPalette colours = QApplication::palette(inner);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Base, ToQColor(back));
    colours.setColor(group, QPalette::Text, ToQColor(fore));
  }
  inner->setPalette(colours);
}

}  // namespace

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
  setMouseTracking(true);
}

void Control::Move(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0.0f, width);
  height_ = std::max(0.0f, height);
  setGeometry(ToPixels(left_, unitsPerPixel_), ToPixels(top_, unitsPerPixel_), ToPixels(width_, unitsPerPixel_),
              ToPixels(height_, unitsPerPixel_));
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void Control::SetBackColor(Colour colour) {
  backColor_ = colour;
  coloursChanged();
  update();
}

void Control::SetForeColor(Colour colour) {
  foreColor_ = colour;
  coloursChanged();
  update();
}

void Control::SetMouseIcon(const QImage& icon) {
  if (customPointer_ && !icon.isNull()) setCursor(QCursor(QPixmap::fromImage(icon)));
}

void Control::adoptInner(QWidget* inner) {
  inner->setAttribute(Qt::WA_NoMousePropagation);
  inner->setMouseTracking(true);
  inner->installEventFilter(this);
}

bool Control::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position());
    if (type == QEvent::MouseButtonPress) {
      raiseMouse(MouseDown, mouse, at, mouse->button());
    } else {
      raiseMouse(MouseMove, mouse, at, mouse->buttons());
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Control::raiseMouse(const std::function<void(int, int, float, float)>& handler, QMouseEvent* event,
                         const QPointF& at, Qt::MouseButtons buttons) {
  if (!handler) return;
  const QPointF inUnits = at * unitsPerPixel_;
  handler(MouseButtonCode(buttons), ShiftCode(event->modifiers()), static_cast<float>(inUnits.x()),
          static_cast<float>(inUnits.y()));
}

void Control::paintBackground(QPainter& painter) { painter.fillRect(rect(), ToQColor(backColor_)); }

void Control::mousePressEvent(QMouseEvent* event) {
  event->accept();
  pressed_ = true;
  raiseMouse(MouseDown, event, event->position(), event->button());
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click) Click();
}

void Control::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && DblClick) DblClick();
}

void Control::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  raiseMouse(MouseMove, event, event->position(), event->buttons());
}

Frame::Frame(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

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
  paintBackground(painter);
  if (!border_) return;
  const QFontMetrics metrics(font());
  const int lineY = metrics.height() / 2;
  painter.setPen(ToQColor(ForeColor()));
  painter.drawRect(rect().adjusted(0, lineY, -1, -1));
  if (caption_.isEmpty()) return;
  const QRect captionBox(8, 0, metrics.horizontalAdvance(caption_) + 4, metrics.height());
  painter.fillRect(captionBox, ToQColor(BackColor()));
  painter.drawText(captionBox, Qt::AlignCenter, caption_);
}

Label::Label(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void Label::SetCaption(const QString& caption) {
  caption_ = caption;
  fitCaption();
  update();
}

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
  fitCaption();
}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  fitCaption();
}

void Label::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) fitCaption();
  Control::changeEvent(event);
}

void Label::fitCaption() {
  if (!autoSize_) return;
  const QFontMetrics metrics(font());
  const float units = static_cast<float>(UnitsPerPixel());
  if (wordWrap_) {
    const QRect needed = metrics.boundingRect(QRect(0, 0, width(), 1 << 20), Qt::TextWordWrap, caption_);
    Move(Left(), Top(), Width(), static_cast<float>(std::max(needed.height(), metrics.height())) * units);
    return;
  }
  const float width = std::ceil(static_cast<float>(QFontMetricsF(font()).horizontalAdvance(caption_))) * units;
  const float height = static_cast<float>(metrics.height()) * units;
  float left = Left();
  if (alignment_ & Qt::AlignRight) left += Width() - width;
  if (alignment_ & Qt::AlignHCenter) left += (Width() - width) / 2;
  Move(left, Top(), width, height);
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) paintBackground(painter);
  painter.setPen(ToQColor(ForeColor()));
  painter.setFont(font());
  const bool oneLine = autoSize_ && !wordWrap_;
  painter.drawText(rect(), static_cast<int>(alignment_) | Qt::AlignTop | (oneLine ? 0 : Qt::TextWordWrap), caption_);
}

ImageBox::ImageBox(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  if (!stretch_ && !picture_.isEmpty()) {
    Move(Left(), Top(), static_cast<float>(picture_.width() * UnitsPerPixel()),
         static_cast<float>(picture_.height() * UnitsPerPixel()));
  }
  update();
}

void ImageBox::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  if (picture_.isEmpty()) return;
  QPainter painter(this);
  const QImage image = picture_.image();
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
  } else {
    painter.drawImage(0, 0, image);
  }
}

PictureBox::PictureBox(QWidget* parent, int unitsPerPixel, bool autoSize)
    : Control(parent, unitsPerPixel), canvas_(0, 0, 0xFFFFFF, autoSize) {}

void PictureBox::SetBackColor(Colour colour) {
  Control::SetBackColor(colour);
  canvas_.setBackColor(ToQRgb(colour));
}

void PictureBox::followCanvas() {
  Move(Left(), Top(), static_cast<float>(canvas_.width() * UnitsPerPixel()),
       static_cast<float>(canvas_.height() * UnitsPerPixel()));
  update();
}

void PictureBox::SetPicture(Picture picture) {
  canvas_.setPicture(std::move(picture));
  followCanvas();
}

void PictureBox::SetWidth(float value) {
  canvas_.setWidth(static_cast<int>(std::lround(value / UnitsPerPixel())));
  followCanvas();
}

void PictureBox::SetInnerWidth(int pixels) {
  canvas_.setWidth(pixels);
  followCanvas();
}

void PictureBox::SetHeight(float value) {
  canvas_.setHeight(static_cast<int>(std::lround(value / UnitsPerPixel())));
  followCanvas();
}

void PictureBox::PaintPicture(const QImage& image, int x, int y) {
  canvas_.paintImage(image, x, y);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintBackground(painter);
  if (isVisible()) painter.drawImage(0, 0, canvas_.drawnImage());
}

CommandButton::CommandButton(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void CommandButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(Enabled() ? palette().buttonText().color() : palette().color(QPalette::Disabled, QPalette::ButtonText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect(), Qt::AlignCenter, Caption);
}

TextBox::TextBox(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel), edit_(new QLineEdit(this)) {
  adoptInner(edit_);
}

QString TextBox::Text() const { return edit_->text(); }

void TextBox::SetText(const QString& text) { edit_->setText(text); }

bool TextBox::Locked() const { return edit_->isReadOnly(); }

void TextBox::SetLocked(bool locked) { edit_->setReadOnly(locked); }

void TextBox::SetAlignment(Qt::Alignment alignment) { edit_->setAlignment(alignment | Qt::AlignVCenter); }

void TextBox::SetBorder(bool border) { edit_->setFrame(border); }

void TextBox::resizeEvent(QResizeEvent*) { edit_->setGeometry(rect()); }

void TextBox::coloursChanged() { PaintWith(edit_, BackColor(), ForeColor()); }

HScrollBar::HScrollBar(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), bar_(new QScrollBar(Qt::Horizontal, this)) {
  bar_->setTracking(false);
  bar_->setFocusPolicy(Qt::StrongFocus);
  adoptInner(bar_);
  QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] {
    if (Change) Change();
  });
}

void HScrollBar::SetRange(int min, int max) { bar_->setRange(min, max); }
void HScrollBar::SetSmallChange(int step) { bar_->setSingleStep(step); }
void HScrollBar::SetLargeChange(int step) { bar_->setPageStep(step); }
int HScrollBar::Value() const { return bar_->value(); }
void HScrollBar::SetValue(int value) { bar_->setValue(value); }

void HScrollBar::resizeEvent(QResizeEvent*) { bar_->setGeometry(rect()); }

// The arrow keys move the thumb the way they point; Qt's scroll bars turn them round.
bool HScrollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bar_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      bar_->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
      return true;
    }
  }
  return Control::eventFilter(watched, event);
}

Shape::Shape(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetRounded(bool rounded) {
  rounded_ = rounded;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(ToQColor(ForeColor()), 1));
  painter.setBrush(Qt::NoBrush);
  const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (!rounded_) {
    painter.drawRect(outline);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = std::min<qreal>(10.0, std::min(outline.width(), outline.height()) / 4.0);
  painter.drawRoundedRect(outline, radius, radius);
}

std::string DriveText(const std::string& mountPoint, const std::string& volumeName) {
  return mountPoint + " [" + volumeName + "]";
}

std::string DriveNamedBy(const std::string& text, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    if (drive.empty() || text.compare(0, drive.size(), drive) != 0) continue;
    const bool wholeStep = text.size() == drive.size() || drive.back() == '/' || text[drive.size()] == '/' ||
                           text[drive.size()] == ' ';
    if (wholeStep && drive.size() > best.size()) best = drive;
  }
  return best;
}

DriveList::DriveList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), drives_(Drives()), combo_(new QComboBox(this)) {
  adoptInner(combo_);
  for (const std::string& drive : drives_) {
    const QStorageInfo volume(QString::fromStdString(drive));
    const QString name = volume.name().isEmpty() ? QString::fromUtf8(volume.fileSystemType()) : volume.name();
    combo_->addItem(QString::fromStdString(DriveText(drive, name.toStdString())));
  }
  const auto current = std::find(drives_.begin(), drives_.end(), CurrentDrive());
  combo_->setCurrentIndex(current == drives_.end() ? 0 : static_cast<int>(current - drives_.begin()));
  QObject::connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
    if (Change) Change();
  });
}

std::string DriveList::Drive() const { return combo_->currentText().toStdString(); }

void DriveList::SetDrive(const std::string& text) {
  const std::string drive = DriveNamedBy(text, drives_);
  const auto found = std::find(drives_.begin(), drives_.end(), drive);
  if (drive.empty() || found == drives_.end()) throw PlatformError::Cannot("de trouver", "le lecteur " + Quoted(text));
  combo_->setCurrentIndex(static_cast<int>(found - drives_.begin()));
}

void DriveList::resizeEvent(QResizeEvent*) { combo_->setGeometry(rect()); }

void DriveList::coloursChanged() { PaintWith(combo_, BackColor(), ForeColor()); }

FolderList::FolderList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), path_(NormalFolder(".")), list_(new QListWidget(this)) {
  list_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  list_->setAttribute(Qt::WA_NoMousePropagation);
  adoptInner(list_->viewport());
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // A folder that vanished since the list was drawn: the list stays where it is.
    const std::string target = item->data(Qt::UserRole).toString().toStdString();
    ResumeNext([&] { SetPath(target); });
  });
  refill();
}

void FolderList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FolderList::coloursChanged() { PaintWith(list_, BackColor(), ForeColor()); }

void FolderList::SetPath(const std::string& path) {
  const std::string target = ExistingFolder(path.empty() ? path_ : path);
  if (target == path_) return;
  path_ = target;
  refill();
  if (Change) Change();
}

void FolderList::refill() {
  list_->clear();
  QDir dir(QString::fromStdString(path_));
  QStringList chain;
  for (QDir up = dir;; ) {
    chain.prepend(up.absolutePath());
    if (up.isRoot() || !up.cdUp()) break;
  }
  int depth = 0;
  for (const QString& folder : chain) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + (folder == "/" ? "/" : QDir(folder).dirName()), list_);
    item->setData(Qt::UserRole, folder);
    ++depth;
  }
  list_->setCurrentRow(list_->count() - 1);
  const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& child : children) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + child, list_);
    item->setData(Qt::UserRole, dir.absoluteFilePath(child));
  }
}

FileList::FileList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), path_(NormalFolder(".")), list_(new QListWidget(this)) {
  list_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  list_->setAttribute(Qt::WA_NoMousePropagation);
  adoptInner(list_->viewport());
  // A selection, not the current row: focus alone makes a row current. The
  // click is raised from the event queue rather than from inside the list's
  // own mouse handling, since the preview it starts runs for a long time.
  QObject::connect(
      list_, &QListWidget::itemSelectionChanged, this,
      [this] {
        if (SelectedRow() >= 0 && Click) Click();
      },
      Qt::QueuedConnection);
  refill();
}

int FileList::SelectedRow() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void FileList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FileList::coloursChanged() { PaintWith(list_, BackColor(), ForeColor()); }

void FileList::SetPath(const std::string& path) {
  const std::string target = ExistingFolder(path);
  path_ = target;
  refill();
}

void FileList::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  refill();
}

void FileList::refill() {
  const QSignalBlocker quiet(list_);
  list_->clear();
  files_.clear();
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern_),
                                 QRegularExpression::CaseInsensitiveOption);
  const QStringList names =
      QDir(QString::fromStdString(path_)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (!match.match(name).hasMatch()) continue;
    files_.push_back(name.toStdString());
    list_->addItem(name);
  }
  list_->setCurrentRow(-1);
}

std::string FileList::FileName() const {
  const int row = SelectedRow();
  return row >= 0 && row < static_cast<int>(files_.size()) ? files_[static_cast<std::size_t>(row)] : std::string();
}

void FileList::SetListIndex(int index) {
  if (SelectedRow() == index) {
    // Selecting the selected row changes nothing, but the user's click still counts.
    if (index >= 0) QMetaObject::invokeMethod(this, [this] { if (Click) Click(); }, Qt::QueuedConnection);
    return;
  }
  list_->setCurrentRow(index);
}

bool FileList::SelectQuietly(const std::string& fileName) {
  const auto found = std::find(files_.begin(), files_.end(), fileName);
  if (found == files_.end()) return false;
  const QSignalBlocker quiet(list_);
  list_->setCurrentRow(static_cast<int>(found - files_.begin()));
  return true;
}

}  // namespace platform
