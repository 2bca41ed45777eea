/*
 * Hands a file or address to xdg-open in a detached process. Once a hook is set, requests go to it
 * instead, nothing is started and success is reported.
 */
#include "Shell.h"

#include <QProcess>
#include <QString>
#include <QStringList>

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
  QString target = QString::fromStdString(file);
  // The opener would take a name that begins with "-" for one of its options.
  if (target.startsWith('-')) target.prepend("./");
  // The result tells only whether xdg-open started: if it then finds no program for the target,
  // the caller still gets 33.
  const bool started =
      QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{target}, QString::fromStdString(directory));
  return started ? kShellSuccess : kShellFileNotFound;
}

void SetShellRequestHook(std::function<void(const ShellRequest&)> hook) { Hook() = std::move(hook); }

}  // namespace platform
