// The help viewer: a window of the program that shows the pages of a compiled
// help file, with the file's table of contents beside them.
#pragma once

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>
#include <memory>
#include <string>

#include "Chm.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// The address of a page or picture of the open help file ("/index.html").
QUrl HelpPageUrl(const std::string& archivePath);

// Shows pages of one help file: links and pictures are read from the file,
// relative addresses taken from the page they are written in.
class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent = nullptr);
  void SetArchive(const ChmFile* archive) { archive_ = archive; }
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void FollowLink(const QUrl& link);
  const ChmFile* archive_ = nullptr;
};

class HelpViewer : public QMainWindow {
 public:
  HelpViewer();
  ~HelpViewer() override;

  // Shows `helpFile` at its start page. When it cannot be opened, the page
  // area shows why, naming the file, and the contents stay empty.
  void Open(const std::string& helpFile);

  const std::string& File() const { return file_; }
  bool IsOpen() const { return archive_ != nullptr; }
  HelpBrowser* Browser() const { return browser_; }
  QTreeWidget* Contents() const { return contents_; }

 private:
  void FillContents();
  void ShowContentsEntry(QTreeWidgetItem* item);
  void MarkContentsEntry(const QUrl& page);

  std::string file_;
  std::unique_ptr<ChmFile> archive_;
  HelpBrowser* browser_;
  QTreeWidget* contents_;
  QAction* home_;
};

}  // namespace platform
