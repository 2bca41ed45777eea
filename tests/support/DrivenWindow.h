// The program's window driven through its own handlers, as the command-line
// exporter drives it, with what it reports recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "Gif.h"
#include "Shell.h"

namespace fixture {

// From its making on: failure messages and requests to the desktop shell are
// recorded, and the program's end throws platform::ProgramEnd. The test main
// puts these hooks back once the test is over.
class RecordedHooks {
 public:
  RecordedHooks();
  RecordedHooks(const RecordedHooks&) = delete;
  RecordedHooks& operator=(const RecordedHooks&) = delete;

  // The file of each shell request, in order.
  std::vector<std::string> ShellRequestFiles() const;

  std::vector<std::string> failures;
  std::vector<platform::ShellRequest> shellRequests;
};

// The window is made after the hooks are set.
class DrivenWindow : public RecordedHooks {
 public:
  // Points the folder lists at the GIF's folder and at `destFolder`, selects
  // the GIF in the file list and records the choice as a click there does,
  // without starting the preview.
  void Choose(const std::string& gifPath, const std::string& destFolder);

  // Chooses the GIF, then clicks the export button.
  void Export(const std::string& gifPath, const std::string& destFolder);

  // Starts the window as the program does and shows it.
  void Start();

  Gif gif;
};

}  // namespace fixture
