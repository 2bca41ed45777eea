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

#include "Canvas.h"
#include "Colour.h"
#include "Picture.h"

class QListWidget;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

struct MouseHandler {
  std::function<void(int button, int shift, float x, float y)> handler;
  explicit operator bool() const { return static_cast<bool>(handler); }
};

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

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void(int button, int shift, float x, float y)> MouseMove;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintBackground(QPainter& painter);

 private:
  int unitsPerPixel_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool pressed_ = false;
  Colour backColor_ = 0xFFFFFFu;
  Colour foreColor_ = 0;
};

// A frame: a container whose controls work in twips.
class Frame : public Control {
 public:
  Frame(QWidget* parent, int unitsPerPixel);
  QString Caption;
  bool Border = false;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class Label : public Control {
 public:
  Label(QWidget* parent, int unitsPerPixel);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment = Qt::AlignLeft;
  bool Transparent = false;
  bool WordWrap = false;
  bool AutoSize = false;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString caption_;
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
  void SetPicture(Picture picture);
  void ClearPicture() { SetPicture(Picture()); }
  void SetWidth(float value) override;
  void SetHeight(float value) override;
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
  // Selects a file as the user would; raises Click.
  void SetListIndex(int index);
  // Selects a file by name without raising Click.
  bool SelectQuietly(const std::string& fileName);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void refill();
  std::string path_;
  QString pattern_ = "*.*";
  std::vector<std::string> files_;
  QListWidget* list_;
  bool quiet_ = false;
};

}  // namespace platform
