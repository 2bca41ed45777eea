// Opening folders, web pages and mail links with the desktop's own programs.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct ShellRequest {
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int showCommand = 0;
};

inline constexpr int kShowNormal = 1;

// Opens `file` (a local path, a web address or a mailto: link) with the
// desktop's opener, xdg-open, started on its own with `file` as its one
// argument, unchanged, and `directory` as its working folder; never through a
// command line. It returns once the opener is started, and does not wait for
// what it opens. The opener knows one verb, open, and no parameters or show
// command. Returns a value above 32 when the opener started, 2 otherwise (no
// xdg-open, or no such working folder), as the system call it stands in for.
int ShellExecuteA(void* ownerWindow, const std::string& verb, const std::string& file,
                  const std::string& parameters, const std::string& directory, int showCommand);

// Records requests instead of opening anything (tests, command-line exporter).
void SetShellRequestHook(std::function<void(const ShellRequest&)> hook);

}  // namespace platform
