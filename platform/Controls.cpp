#include "Controls.h"

#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "Errors.h"
#include "FileServices.h"

namespace platform {

namespace {

int ToPixels(float value, int unitsPerPixel) { return static_cast<int>(std::lround(value / unitsPerPixel)); }

int ButtonCode(Qt::MouseButtons buttons) {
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


}  // namespace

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
  update();
}

void Control::SetForeColor(Colour colour) {
  foreColor_ = colour;
  update();
}

void Control::paintBackground(QPainter& painter) { painter.fillRect(rect(), ToQColor(backColor_)); }

void Control::mousePressEvent(QMouseEvent* event) {
  event->accept();
  pressed_ = true;
  if (MouseDown) {
    const QPointF at = event->position() * unitsPerPixel_;
    MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
  }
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
  if (MouseMove) {
    const QPointF at = event->position() * unitsPerPixel_;
    MouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), at.x(), at.y());
  }
}

Frame::Frame(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintBackground(painter);
  if (Border) {
    painter.setPen(ToQColor(ForeColor()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!Caption.isEmpty()) painter.drawText(rect().adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, Caption);
  }
}

Label::Label(QWidget* parent, int unitsPerPixel) : Control(parent, unitsPerPixel) {}

void Label::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!Transparent) paintBackground(painter);
  painter.setPen(ToQColor(ForeColor()));
  painter.setFont(font());
  int flags = static_cast<int>(Alignment) | Qt::AlignTop;
  if (WordWrap) flags |= Qt::TextWordWrap;
  painter.drawText(rect(), flags, caption_);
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

FolderList::FolderList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), path_(NormalFolder(".")), list_(new QListWidget(this)) {
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const std::string target = item->data(Qt::UserRole).toString().toStdString();
    try {
      SetPath(target);
    } catch (const PlatformError&) {
      // A folder that vanished since the list was drawn: stay where we are.
    }
  });
  refill();
}

void FolderList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FolderList::SetPath(const std::string& path) {
  const std::string target = NormalFolder(path.empty() ? path_ : path);
  if (!FolderExists(target)) throw FileError("ouvrir le dossier", target, ENOENT);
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
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!quiet_ && row >= 0 && Click) Click();
  });
  refill();
}

void FileList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FileList::SetPath(const std::string& path) {
  const std::string target = NormalFolder(path);
  if (!FolderExists(target)) throw FileError("ouvrir le dossier", target, ENOENT);
  path_ = target;
  refill();
}

void FileList::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  refill();
}

void FileList::refill() {
  quiet_ = true;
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
  quiet_ = false;
}

std::string FileList::FileName() const {
  const int row = list_->currentRow();
  return row >= 0 && row < static_cast<int>(files_.size()) ? files_[static_cast<std::size_t>(row)] : std::string();
}

void FileList::SetListIndex(int index) {
  if (list_->currentRow() == index) {
    if (index >= 0 && Click) Click();
    return;
  }
  list_->setCurrentRow(index);
}

bool FileList::SelectQuietly(const std::string& fileName) {
  const auto found = std::find(files_.begin(), files_.end(), fileName);
  if (found == files_.end()) return false;
  quiet_ = true;
  list_->setCurrentRow(static_cast<int>(found - files_.begin()));
  quiet_ = false;
  return true;
}

}  // namespace platform
