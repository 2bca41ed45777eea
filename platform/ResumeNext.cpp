#include "ResumeNext.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "Application.h"
#include "Errors.h"

namespace platform {

namespace {

using MessageHook = std::function<void(const std::string&)>;

MessageHook& FailureHook() {
  static MessageHook hook;
  return hook;
}

MessageHook& SkippedStepHook() {
  static MessageHook hook;
  return hook;
}

}  // namespace

std::string MessageOf(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return PlatformError::OutOfMemory("terminer l'opération").what();
  }
  return failure.what();
}

void ReportSkippedStep(const std::string& message) {
  if (SkippedStepHook()) SkippedStepHook()(message);
}

void SetSkippedStepHook(MessageHook hook) { SkippedStepHook() = std::move(hook); }

void ReportFailure(const std::string& message) {
  SetScreenMousePointer(kPointerDefault);
  if (FailureHook()) {
    FailureHook()(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, "Pellimo", QString::fromStdString(message), QMessageBox::Ok);
  box.exec();
}

void SetFailureReportHook(MessageHook hook) { FailureHook() = std::move(hook); }

}  // namespace platform
