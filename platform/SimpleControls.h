// The window toolkit's controls other than the lists: frames, labels,
// images, picture boxes, buttons, text boxes, scroll bars and shapes.
#pragma once

#include <QString>
#include <functional>

#include "Canvas.h"
#include "Control.h"
#include "Picture.h"

class QLineEdit;
class QScrollBar;

namespace platform {

// A frame: a container whose controls work in twips. With a border it is
// drawn as a group box with its caption on the top line.
class Frame : public Control {
 public:
  Frame(QWidget* parent, int unitsPerPixel);
  void SetCaption(const QString& caption);
  void SetBorder(bool border);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QString caption_;
  bool border_ = false;
};

// A label: its caption wraps at word boundaries within its width. With
// auto-size on it fits its caption: the width (one line) unless word wrap is
// on, then the height. A fitted label keeps the edge its alignment names.
class Label : public Control {
 public:
  Label(QWidget* parent, int unitsPerPixel);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  void SetTransparent(bool transparent);
  void SetAutoSize(bool autoSize);
  void SetWordWrap(bool wordWrap);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitCaption();
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool transparent_ = false;
  bool autoSize_ = false;
  bool wordWrap_ = false;
};

// An image box: with Stretch off it takes the size of each picture loaded
// and shows it unscaled; with Stretch on the picture fills the box.
class ImageBox : public Control {
 public:
  ImageBox(QWidget* parent, int unitsPerPixel);
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture picture);
  void ClearPicture() { SetPicture(Picture()); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;

 private:
  Picture picture_;
  bool stretch_ = false;
};

// A picture box used as a drawing canvas; borderless, inner scale pixels.
class PictureBox : public Control {
 public:
  PictureBox(QWidget* parent, int unitsPerPixel, bool autoSize);
  Canvas& GetCanvas() { return canvas_; }
  const Canvas& GetCanvas() const { return canvas_; }
  void SetBackColor(Colour colour) override;
  const Picture& GetPicture() const { return canvas_.GetPicture(); }
  void SetPicture(Picture picture);
  void ClearPicture() { SetPicture(Picture()); }
  void SetWidth(float value) override;
  void SetHeight(float value) override;
  // The inner width in whole pixels, exact beyond a float's 24 bits.
  int InnerWidth() const { return canvas_.Width(); }
  void SetInnerWidth(int pixels);
  // The persistent drawn image.
  QImage Image() const { return canvas_.DrawnImage(); }
  void PaintPicture(const QImage& image, int x, int y);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void FollowCanvas();
  Canvas canvas_;
};

class CommandButton : public Control {
 public:
  CommandButton(QWidget* parent, int unitsPerPixel);
  QString Caption;

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;
};

// A one-line text box; locked, it shows its text but cannot be typed into.
class TextBox : public Control {
 public:
  TextBox(QWidget* parent, int unitsPerPixel);
  QString Text() const;
  void SetText(const QString& text);
  bool Locked() const;
  void SetLocked(bool locked);
  void SetAlignment(Qt::Alignment alignment);
  void SetBorder(bool border);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void resizeEvent(QResizeEvent*) override;
  void ColoursChanged() override;

 private:
  QLineEdit* edit_;
};

// A horizontal scroll bar. Change is raised when its value has changed: after
// an arrow click, a page step, a key press, a value set from code, and for a
// dragged thumb only once it is released.
class HScrollBar : public Control {
 public:
  HScrollBar(QWidget* parent, int unitsPerPixel);
  void SetRange(int min, int max);
  void SetSmallChange(int step);
  void SetLargeChange(int step);
  int Value() const;
  void SetValue(int value);
  std::function<void()> Change;

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollBar* bar_;
};

// An outline, plain or with curved corners, never filled. It takes no mouse
// events: they go to whatever lies beneath.
class Shape : public Control {
 public:
  Shape(QWidget* parent, int unitsPerPixel);
  void SetRounded(bool rounded);

 protected:
  void ApplyOwnDesign(const DesignRow& row) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool rounded_ = false;
};

}  // namespace platform
