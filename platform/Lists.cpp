#include "Lists.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "Errors.h"
#include "FileServices.h"
#include "ResumeNext.h"

namespace platform {

std::string DriveText(const std::string& mountPoint, const std::string& volumeName) {
  return mountPoint + " [" + volumeName + "]";
}

NamedDrive DriveNamedBy(const std::string& text, const std::vector<std::string>& drives, bool existingEntry) {
  const bool shapedAsDriveText =
      !existingEntry && text.size() > 3 && text.back() == ']' && text.find(" [") != std::string::npos;
  NamedDrive named{.drive = {}, .byDriveText = shapedAsDriveText};
  if (!shapedAsDriveText) {
    named.drive = DriveHolding(text, drives);
    return named;
  }
  for (const std::string& drive : drives) {
    if (drive.size() > named.drive.size() && text.compare(0, drive.size() + 2, drive + " [") == 0) named.drive = drive;
  }
  return named;
}

DriveList::DriveList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), drives_(Drives()), combo_(new QComboBox(this)) {
  AdoptInner(combo_);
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
  const std::string drive = DriveNamedBy(text, drives_, EntryExists(text)).drive;
  const auto found = std::find(drives_.begin(), drives_.end(), drive);
  if (drive.empty() || found == drives_.end()) throw PlatformError::Cannot("de trouver", "le lecteur " + Quoted(text));
  combo_->setCurrentIndex(static_cast<int>(found - drives_.begin()));
}

void DriveList::resizeEvent(QResizeEvent*) { combo_->setGeometry(rect()); }

void DriveList::ColoursChanged() { ShareColoursWith(combo_); }

FolderList::FolderList(QWidget* parent, int unitsPerPixel)
    : Control(parent, unitsPerPixel), path_(NormalFolder(".")), list_(new QListWidget(this)) {
  list_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  list_->setAttribute(Qt::WA_NoMousePropagation);
  AdoptInner(list_->viewport());
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // A folder that vanished since the list was drawn: the list stays where it is.
    const std::string target = item->data(Qt::UserRole).toString().toStdString();
    ResumeNext([&] { SetPath(target); });
  });
  Refill();
}

void FolderList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FolderList::ColoursChanged() { ShareColoursWith(list_); }

void FolderList::SetPath(const std::string& path) {
  std::string wanted = path.empty() ? path_ : path;
  if (!EntryExists(wanted)) {
    const NamedDrive named = DriveNamedBy(wanted, Drives(), false);
    if (named.byDriveText && !named.drive.empty()) wanted = CurrentFolderOfDrive(named.drive);
  }
  const std::string target = ListableFolder(wanted);
  if (target == path_) return;
  path_ = target;
  Refill();
  if (Change) Change();
}

void FolderList::Refill() {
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
  AdoptInner(list_->viewport());
  // A selection, not the current row: focus alone makes a row current. The
  // click is raised from the event queue rather than from inside the list's
  // own mouse handling, since the preview it starts runs for a long time.
  QObject::connect(
      list_, &QListWidget::itemSelectionChanged, this,
      [this] {
        if (SelectedRow() >= 0 && Click) Click();
      },
      Qt::QueuedConnection);
  Refill();
}

void FileList::ApplyOwnDesign(const DesignRow& row) { SetPattern(DesignText(row.caption)); }

int FileList::SelectedRow() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void FileList::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

void FileList::ColoursChanged() { ShareColoursWith(list_); }

void FileList::SetPath(const std::string& path) {
  const std::string target = ListableFolder(path);
  path_ = target;
  Refill();
}

void FileList::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  Refill();
}

void FileList::Refill() {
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
