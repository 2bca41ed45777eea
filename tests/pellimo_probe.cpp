// Pellimo started as its own main starts it, then driven by the user's input
// as a test scripts it, for tests that need a program of its own: its own
// folder, executable name, start folder and process-wide state.
//
//   pellimo_probe start [ACTION...]
//     Starts the window, does each ACTION through real mouse events, then
//     ends the program. When the program ends, however it ends, it prints
//     "report: KEY=VALUE" lines: the lists' paths and drive, the file list's
//     files, the destination folder, the current folder, the help file, the
//     messages shown and the shell requests made.
//     open=FOLDER       double-clicks the folder's row in the folder list
//     pick=MOUNTPOINT   picks that drive in the drive list's drop-down
//     export-close=FILE:N
//                       clicks FILE in the file list, then the export picture
//                       while the preview plays, then the close picture once
//                       N frame bitmaps are written
//   pellimo_probe save APPNAME KEY PREFIX COUNT
//     Saves PREFIX0 .. PREFIX<COUNT-1> as KEY of the section "Data", in turn.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "Application.h"
#include "FileServices.h"
#include "Gif.h"
#include "Help.h"
#include "ResumeNext.h"
#include "Settings.h"
#include "Shell.h"

namespace {

struct Seen {
  std::vector<std::string> messages;
  int shellRequests = 0;
};

void PrintReport(const Gif& window, const Seen& seen) {
  auto line = [](const char* key, const std::string& value) { std::printf("report: %s=%s\n", key, value.c_str()); };
  line("dirSource", window.dirSource->Path());
  line("filSource", window.filSource->Path());
  std::string files;
  for (const std::string& name : window.filSource->Files()) files += (files.empty() ? "" : "|") + name;
  line("files", files);
  line("drvSource", window.drvSource->Drive());
  line("dirDest", window.dirDest->Path());
  line("cwd", QDir::currentPath().toStdString());
  line("help", platform::HelpFile());
  line("shown", std::to_string(seen.messages.size()));
  for (const std::string& message : seen.messages) line("message", message);
  line("shell", std::to_string(seen.shellRequests));
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "pellimo_probe: %s\n", why.c_str());
  std::fflush(nullptr);
  std::_Exit(2);
}

// Mouse events go to the window, which hands them to the widget under the point (window pixels).
void ClickAt(Gif& window, QPoint point) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point); }
void DoubleClickAt(Gif& window, QPoint point) { QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, point); }

QPoint OnWindow(Gif& window, QWidget* widget, QPoint local) { return widget->mapTo(&window, local); }

QListWidget* ListOf(QWidget* control) {
  auto* list = control->findChild<QListWidget*>();
  if (list == nullptr) Fail("no list");
  return list;
}

// The row of `list` for which `matches` holds, scrolled into view; its middle in window pixels.
template <class Matches>
QPoint RowPoint(Gif& window, QListWidget* list, Matches matches) {
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    if (!matches(item)) continue;
    list->scrollToItem(item);
    return OnWindow(window, list->viewport(), list->visualItemRect(item).center());
  }
  Fail("no such row");
}

void OpenFolder(Gif& window, const std::string& folder) {
  QListWidget* list = ListOf(window.dirSource);
  const QPoint at = RowPoint(
      window, list, [&](QListWidgetItem* item) { return item->data(Qt::UserRole).toString().toStdString() == folder; });
  DoubleClickAt(window, at);
}

void PickDrive(Gif& window, const std::string& mountPoint) {
  auto* combo = window.drvSource->findChild<QComboBox*>();
  if (combo == nullptr) Fail("no drive list");
  ClickAt(window, OnWindow(window, combo, combo->rect().center()));
  QAbstractItemView* view = combo->view();
  if (!QTest::qWaitFor([&] { return view->isVisible(); }, 2000)) Fail("the drive list did not open");
  const QString wanted = QString::fromStdString(mountPoint + " [");
  for (int row = 0; row < combo->count(); ++row) {
    if (!combo->itemText(row).startsWith(wanted)) continue;
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    // The drop-down is a window of its own.
    QWidget* popup = view->window();
    const QPoint at = view->viewport()->mapTo(popup, view->visualRect(index).center());
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
    (void)QTest::qWaitFor([&] { return !view->isVisible(); }, 2000);
    return;
  }
  Fail("no drive " + mountPoint);
}

void ClickControl(Gif& window, platform::Control* control) {
  ClickAt(window, OnWindow(window, control, control->rect().center()));
}

// Never returns: the close picture ends the program.
[[noreturn]] void ExportThenClose(Gif& window, const std::string& fileName, int framesBeforeClose) {
  const std::string output = window.dirDest->Path() + "/" + fileName.substr(0, fileName.size() - 4);
  bool exportClicked = false;
  platform::SetPumpHook([&] {
    if (!exportClicked) {
      exportClicked = true;
      ClickControl(window, window.Image4);  // runs the whole export inside this pump
      Fail("the export ended before the close");
    }
    if (!QDir(QString::fromStdString(output)).exists()) return;
    const auto written = QDir(QString::fromStdString(output)).entryList({"*.bmp"}, QDir::Files).size();
    if (written >= framesBeforeClose) ClickControl(window, window.Ferme);
  });
  const QPoint at = RowPoint(window, ListOf(window.filSource),
                             [&](QListWidgetItem* item) { return item->text().toStdString() == fileName; });
  ClickAt(window, at);
  for (;;) QTest::qWait(100);
}

int Start(const std::vector<std::string>& actions) {
  Seen seen;
  platform::SetFailureReportHook([&](const std::string& message) { seen.messages.push_back(message); });
  platform::SetShellRequestHook([&](const platform::ShellRequest&) { ++seen.shellRequests; });
  // Skipped steps show nothing; they go to the error output, for a failing test to show.
  platform::SetSkippedStepHook(
      [](const std::string& message) { std::fprintf(stderr, "skipped step: %s\n", message.c_str()); });
  Gif window;
  platform::AtProgramEnd([&] { PrintReport(window, seen); });
  window.Form_Load();
  window.CentreOnScreen();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) Fail("the window was never shown");
  for (const std::string& action : actions) {
    const std::size_t equals = action.find('=');
    const std::string verb = action.substr(0, equals);
    const std::string argument = equals == std::string::npos ? "" : action.substr(equals + 1);
    if (verb == "open") {
      OpenFolder(window, argument);
    } else if (verb == "pick") {
      PickDrive(window, argument);
    } else if (verb == "export-close") {
      const std::size_t colon = argument.rfind(':');
      ExportThenClose(window, argument.substr(0, colon), std::stoi(argument.substr(colon + 1)));
    } else {
      Fail("unknown action " + action);
    }
    QTest::qWait(50);
  }
  platform::End();
}

int Save(const std::string& appName, const std::string& key, const std::string& prefix, int count) {
  for (int index = 0; index < count; ++index) {
    platform::SaveSetting(appName, "Data", key, prefix + std::to_string(index));
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 5 && words[0] == "save") return Save(words[1], words[2], words[3], std::stoi(words[4]));
  if (words.empty() || words[0] != "start") Fail("usage: pellimo_probe start [ACTION...] | save APP KEY PREFIX COUNT");
  QApplication application(argc, argv);
  return Start(std::vector<std::string>(words.begin() + 1, words.end()));
}
