/*
 * Wraps Qt's event handling, cursor and paths in plain functions, and controls how the process
 * ends. Cleanups gather in one list, which End runs itself and an atexit handler runs on an
 * ordinary exit. The hooks, that list and the pointer code are process-wide state without locks.
 */
#include "Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "ResumeNext.h"

namespace platform {

namespace {
std::function<void()>& PumpHook() { static std::function<void()> hook; return hook; }
std::function<void()>& EndHook() { static std::function<void()> hook; return hook; }
std::vector<std::function<void()>>& Cleanups() { static std::vector<std::function<void()>> list; return list; }
int g_pointer = kPointerDefault;

void RunCleanups() {
  auto& cleanups = Cleanups();
  while (!cleanups.empty()) {
    // The last one registered runs first. It leaves the list before it runs, so a cleanup that
    // calls End is not started twice.
    auto cleanup = std::move(cleanups.back());
    cleanups.pop_back();
    ResumeNext(cleanup);
  }
}
}  // namespace

void DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (PumpHook()) PumpHook()();
}

void SetPumpHook(std::function<void()> hook) { PumpHook() = std::move(hook); }

void End() {
  if (EndHook()) {
    EndHook()();
    // Reached if the hook returns, so that End itself never does. The cleanups stay listed on this
    // path.
    throw ProgramEnd{};
  }
  RunCleanups();
  // _exit skips atexit handlers and stdio flushing, so both jobs are done before it.
  std::fflush(nullptr);
  _exit(0);
}

void SetEndHook(std::function<void()> hook) { EndHook() = std::move(hook); }

void AtProgramEnd(std::function<void()> cleanup) {
  auto& cleanups = Cleanups();
  // Registered after the list exists, so it runs before the list is destroyed.
  static const bool registered = [] { return std::atexit(RunCleanups) == 0; }();
  (void)registered;
  cleanups.push_back(std::move(cleanup));
}

void SetScreenMousePointer(int pointerCode) {
  if (pointerCode == g_pointer) return;
  // Without a QApplication there is no cursor to change, and only the code is stored.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    if (pointerCode == kPointerHourglass) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  g_pointer = pointerCode;
}

int ScreenMousePointer() { return g_pointer; }

std::string ProgramFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder.toStdString();
}

std::string ExecutableName() {
  // Drops only the last suffix: "tool-1.2" gives "tool-1".
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

int AppMajor() { return PELLIMO_VERSION_MAJOR; }
int AppMinor() { return PELLIMO_VERSION_MINOR; }
int AppRevision() { return PELLIMO_VERSION_PATCH; }

}  // namespace platform
