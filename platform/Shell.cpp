/*
 * Opens a target through Qt's desktop services, or passes the whole request to the installed hook
 * and reports success. The verb, parameters and show command reach only the hook.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const ShellRequest&)>& Hook() {
  static std::function<void(const ShellRequest&)> hook;
  return hook;
}
constexpr int kShellSuccess = 33;
constexpr int kShellFileNotFound = 2;
}  // namespace

int ShellExecuteA(void*, const std::string& verb, const std::string& file, const std::string& parameters,
                  const std::string& directory, int showCommand) {
  if (Hook()) {
    Hook()({verb, file, parameters, directory, showCommand});
    return kShellSuccess;
  }
  const QString target = QString::fromStdString(file);
  QUrl url;
  if (target.startsWith('/')) {
    url = QUrl::fromLocalFile(target);
  } else {
    url = QUrl(target, QUrl::TolerantMode);
    // A target without a scheme counts as a file under `directory`: "b/c.txt" with "/a" becomes
    // "/a/b/c.txt". This holds for a web address written without its scheme too.
    if (url.isRelative()) url = QUrl::fromLocalFile(QDir(QString::fromStdString(directory)).absoluteFilePath(target));
  }
  return QDesktopServices::openUrl(url) ? kShellSuccess : kShellFileNotFound;
}

void SetShellRequestHook(std::function<void(const ShellRequest&)> hook) { Hook() = std::move(hook); }

}  // namespace platform
