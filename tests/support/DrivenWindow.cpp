/*
 * Drives the window by calling its handlers directly, with no mouse events. The base class sets
 * the hooks in its constructor, before the window member is built, so what the window reports from
 * then on lands in the two lists.
 */
#include "DrivenWindow.h"

#include <gtest/gtest.h>

#include <QTest>

#include "Application.h"
#include "ResumeNext.h"

namespace fixture {

RecordedHooks::RecordedHooks() {
  // The hooks keep this object's address, which is why it cannot be copied.
  platform::SetFailureReportHook([this](const std::string& message) { failures.push_back(message); });
  platform::SetShellRequestHook([this](const platform::ShellRequest& request) { shellRequests.push_back(request); });
  platform::SetEndHook([] { throw platform::ProgramEnd{}; });
}

std::vector<std::string> RecordedHooks::ShellRequestFiles() const {
  std::vector<std::string> files;
  for (const platform::ShellRequest& request : shellRequests) files.push_back(request.file);
  return files;
}

void DrivenWindow::Choose(const std::string& gifPath, const std::string& destFolder) {
  const std::string folder = gifPath.substr(0, gifPath.rfind('/'));
  gif.dirDest->SetPath(destFolder);
  gif.dirSource->SetPath(folder);
  gif.filSource->SetPath(folder);
  ASSERT_TRUE(gif.filSource->SelectQuietly(gifPath.substr(gifPath.rfind('/') + 1))) << gifPath;
  gif.PATTMP = gif.dirSource->Path();
  gif.Fi = gifPath;
}

void DrivenWindow::Export(const std::string& gifPath, const std::string& destFolder) {
  Choose(gifPath, destFolder);
  // A failed ASSERT in Choose only returns from Choose; without this check the export would run
  // with no GIF selected.
  if (testing::Test::HasFatalFailure()) return;
  gif.Image4_Click();
}

void DrivenWindow::Start() {
  gif.Form_Load();
  gif.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&gif));
}

}  // namespace fixture
