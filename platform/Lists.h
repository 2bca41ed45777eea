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
  // Moves to `path` (throws PlatformError when it is no folder) and raises
  // Change when that changes what the list shows.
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
