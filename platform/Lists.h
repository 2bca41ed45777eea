// The drive, folder and file lists, and the texts that name drives.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"

class QComboBox;
class QListWidget;

namespace platform {

// A drive's text: its mount point, a blank and its volume name in brackets.
std::string DriveText(const std::string& mountPoint, const std::string& volumeName);

// The drive of `drives` that a text names, empty when none. A text shaped as a
// drive text (ending in a bracketed part after a blank) names the drive whose
// mount point stands before that part, whatever the part says; any other text
// is a path and names the drive that holds it: the longest mount point that it
// begins with, as whole path steps. A text that names an existing entry is
// always a path, so that no folder is ever taken for a drive.
struct NamedDrive {
  std::string drive;
  bool byDriveText = false;  // the text was read as a drive text
};
NamedDrive DriveNamedBy(const std::string& text, const std::vector<std::string>& drives, bool existingEntry);

// A drive list: the mounted volumes, showing the current drive at first.
class DriveList : public Control {
 public:
  DriveList(QWidget* parent, int unitsPerPixel);
  // The drive text of the chosen drive.
  std::string Drive() const;
  // Chooses the drive that `text` names, a drive text or a path (throws
  // PlatformError when it names none of the list), and raises Change before
  // returning when that changes the chosen drive.
  void SetDrive(const std::string& text);
  std::function<void()> Change;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void ColoursChanged() override;

 private:
  std::vector<std::string> drives_;
  QComboBox* combo_;
};

// A folder list: shows a folder, its parents and its subfolders.
class FolderList : public Control {
 public:
  FolderList(QWidget* parent, int unitsPerPixel);
  std::string Path() const { return path_; }
  // Moves to `path`, or to the current folder of the drive when it is a
  // drive text (throws PlatformError when that is no folder that can be
  // listed), and raises Change before returning when that changes what the
  // list shows.
  void SetPath(const std::string& path);
  std::function<void()> Change;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void ColoursChanged() override;

 private:
  void Refill();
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
  void ApplyOwnDesign(const DesignRow& row) override;
  void resizeEvent(QResizeEvent*) override;
  void ColoursChanged() override;

 private:
  int SelectedRow() const;
  void Refill();
  std::string path_;
  QString pattern_ = "*.*";
  std::vector<std::string> files_;
  QListWidget* list_;
};

}  // namespace platform
