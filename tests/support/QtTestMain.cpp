#include "QtTestMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "Application.h"
#include "BitmapFile.h"
#include "ResumeNext.h"
#include "Shell.h"

namespace fixture {

namespace {

std::vector<std::function<void()>>& StepsBeforeQApplication() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// The program keeps its settings in the user's configuration folder: a test
// run has a folder of its own instead, emptied when the run ends.
std::unique_ptr<QTemporaryDir>& ConfigurationFolder() {
  static std::unique_ptr<QTemporaryDir> folder;
  return folder;
}

void UseTheRunsConfigurationFolder() {
  std::unique_ptr<QTemporaryDir>& folder = ConfigurationFolder();
  if (folder == nullptr) {
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) std::abort();
  }
  ::setenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit().constData(), 1);
}

class QtApplication : public testing::Environment {
 public:
  QtApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {}

  void SetUp() override {
    UseTheRunsConfigurationFolder();
    for (const std::function<void()>& step : StepsBeforeQApplication()) step();
    application_ = new QApplication(argc_, argv_);
  }
  // Only here, never when gtest deletes its environments: a test that ends the
  // process with exit() leaves the application to the system, as by then Qt's
  // own statics are gone.
  void TearDown() override {
    delete application_;
    application_ = nullptr;
    ConfigurationFolder().reset();
  }

 private:
  int& argc_;
  char** argv_;
  QApplication* application_ = nullptr;
};

// The one place where the hooks that tests set are put back.
class ProgramHooksReset : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo&) override {
    platform::SetEndHook({});
    platform::SetPumpHook({});
    platform::SetShellRequestHook({});
    platform::SetFailureReportHook({});
    platform::SetSkippedStepHook({});
    platform::SetFileSystemSyncHook({});
    UseTheRunsConfigurationFolder();
  }
};

}  // namespace

void HandlePendingEvents() {
  for (int turn = 0; turn < 3; ++turn) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

bool BeforeQApplication(std::function<void()> step) {
  StepsBeforeQApplication().push_back(std::move(step));
  return true;
}

}  // namespace fixture

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new fixture::QtApplication(argc, argv));
  testing::UnitTest::GetInstance()->listeners().Append(new fixture::ProgramHooksReset);
  return RUN_ALL_TESTS();
}
