/*
 * Builds paths and lists a folder's files through QDir, returning standard strings.
 */
#include "Folders.h"

#include <QDir>
#include <algorithm>

namespace fixture {

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  const QDir dir(QString::fromStdString(folder));
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) names.push_back(name.toStdString());
  // QDir's default order ignores case; this puts "B.bmp" before "a.bmp".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace fixture
