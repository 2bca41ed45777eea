/*
 * Shows a failure message in a modal box, or hands it to the installed hook instead.
 */
#include "ResumeNext.h"

#include <QApplication>
#include <QMessageBox>

#include "Application.h"

namespace platform {

namespace {
std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void ReportFailure(const std::string& message) {
  // Comes first so that both the hook and the blocking box run with the default pointer.
  SetScreenMousePointer(kPointerDefault);
  if (Hook()) {
    Hook()(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, "Pellimo", QString::fromStdString(message), QMessageBox::Ok);
  box.exec();
}

void SetFailureReportHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

}  // namespace platform
