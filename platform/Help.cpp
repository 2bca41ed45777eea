#include "Help.h"

#include <QPointer>

#include "HelpViewer.h"

namespace platform {

namespace {
std::string& ApplicationHelpFile() {
  static std::string helpFile;
  return helpFile;
}
QPointer<HelpViewer>& Viewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}
}  // namespace

std::string HelpFileName(const std::string& programFolder) { return programFolder + "/Pellimo.chm"; }

void SetHelpFile(const std::string& helpFile) { ApplicationHelpFile() = helpFile; }

const std::string& HelpFile() { return ApplicationHelpFile(); }

void ShowHelp(const std::string& helpFile) {
  QPointer<HelpViewer>& viewer = Viewer();
  if (viewer == nullptr) {
    viewer = new HelpViewer;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->Open(helpFile);
  } else if (viewer->File() != helpFile || !viewer->IsOpen()) {
    // Another file, or one that could not be opened before: try it again.
    viewer->Open(helpFile);
  }
  if (viewer->isMinimized()) {
    viewer->showNormal();
  } else {
    viewer->show();
  }
  viewer->raise();
  viewer->activateWindow();
}

HelpViewer* OpenHelpViewer() { return Viewer(); }

}  // namespace platform
