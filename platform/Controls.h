// The window toolkit's controls, on Qt widgets.
//
// Each control keeps its place and size in its container's unit: pixels on
// the window, twips (15 to a pixel) inside a frame. Mouse events go to the
// control under the pointer and never pass on to its container.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Colour.h"
#include "Picture.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QScrollBar;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

// The button and shift codes that mouse handlers receive: left 1, right 2,
// middle 4; shift 1, control 2, alt 4.
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

class Control : public QWidget {
 public:
  Control(QWidget* parent, int unitsPerPixel);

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
  // has one; until then the default pointer.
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
  void paintBackground(QPainter& painter);
  // Called after the back or fore colour changed.
  virtual void coloursChanged() {}
  // A Qt widget inside the control: its presses and moves raise this
  // control's MouseDown and MouseMove, and go no further than the control.
  void adoptInner(QWidget* inner);

 private:
  void raiseMouse(const std::function<void(int, int, float, float)>& handler, QMouseEvent* event, const QPointF& at,
                  Qt::MouseButtons buttons);
  int unitsPerPixel_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool pressed_ = false;
  bool customPointer_ = false;
  Colour backColor_ = 0xFFFFFFu;
  Colour foreColor_ = 0;
};

// A frame: a container whose controls work in twips. With a border it is
// drawn as a group box with its caption on the top line.
class Frame : public Control {
 public:
  Frame(QWidget* parent, int unitsPerPixel);
  void SetCaption(const QString& caption);
  void SetBorder(bool border);

 protected:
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
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitCaption();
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
  const Picture& GetPicture() const { return canvas_.picture(); }
  void SetPicture(Picture picture);
  void ClearPicture() { SetPicture(Picture()); }
  void SetWidth(float value) override;
  void SetHeight(float value) override;
  // The inner width in whole pixels, exact beyond a float's 24 bits.
  int InnerWidth() const { return canvas_.width(); }
  void SetInnerWidth(int pixels);
  // The persistent drawn image.
  QImage Image() const { return canvas_.drawnImage(); }
  void PaintPicture(const QImage& image, int x, int y);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void followCanvas();
  Canvas canvas_;
};

class CommandButton : public Control {
 public:
  CommandButton(QWidget* parent, int unitsPerPixel);
  QString Caption;

 protected:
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
  void resizeEvent(QResizeEvent*) override;
  void coloursChanged() override;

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
  void paintEvent(QPaintEvent*) override;

 private:
  bool rounded_ = false;
};

// A drive's text: its mount point, a blank and its volume name in brackets.
std::string DriveText(const std::string& mountPoint, const std::string& volumeName);
// The drive that a text names: the longest of `drives` that the text begins
// with, as a whole path step; empty when none does.
std::string DriveNamedBy(const std::string& text, const std::vector<std::string>& drives);

// A drive list: the mounted volumes, showing the current drive at first.
class DriveList : public Control {
 public:
  DriveList(QWidget* parent, int unitsPerPixel);
  // The drive text of the chosen drive.
  std::string Drive() const;
  // Chooses the drive that `text` names (throws PlatformError when none) and
  // raises Change when that changes the chosen drive.
  void SetDrive(const std::string& text);
  std::function<void()> Change;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void coloursChanged() override;

 private:
  std::vector<std::string> drives_;
  QComboBox* combo_;
};

// A folder list: shows a folder, its parents and its subfolders.
class FolderList : public Control {
 public:
  FolderList(QWidget* parent, int unitsPerPixel);
  std::string Path() const { return path_; }
  // Moves to `path` (throws PlatformError when it is no folder) and raises
  // Change when that changes what the list shows.
  void SetPath(const std::string& path);
  std::function<void()> Change;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void coloursChanged() override;

 private:
  void refill();
  std::string path_;
  QListWidget* list_;
};

// A file list: the files of one folder that match its pattern.
class FileList : public Control {
 public:
  FileList(QWidget* parent, int unitsPerPixel);
  std::string Path() const { return path_; }
  void SetPath(const std::string& path);
  void SetPattern(const QString& pattern);
  std::vector<std::string> Files() const { return files_; }
  // The selected file name; empty when none is selected.
  std::string FileName() const;
  // Selects a file as the user would; Click follows from the event queue.
  void SetListIndex(int index);
  // Selects a file by name without raising Click.
  bool SelectQuietly(const std::string& fileName);

 protected:
  void resizeEvent(QResizeEvent*) override;
  void coloursChanged() override;

 private:
  int SelectedRow() const;
  void refill();
  std::string path_;
  QString pattern_ = "*.*";
  std::vector<std::string> files_;
  QListWidget* list_;
};

}  // namespace platform
