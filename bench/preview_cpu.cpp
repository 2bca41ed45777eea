// preview-cpu GIF SECONDS|cycle
//
// Chooses GIF in the window as the user would, lets the animated preview run
// for SECONDS (or until it has shown the last frame once), then ends the
// program from the event pump and prints the processor time the process used
// over that wall time:
//   cpu_seconds wall_seconds cpu_share
#include <QApplication>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include "Application.h"
#include "Gif.h"
#include "Shell.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: preview-cpu GIF SECONDS|cycle\n");
    return 2;
  }
  const bool wholeCycle = std::string(argv[2]) == "cycle";
  const double seconds = wholeCycle ? 0 : std::atof(argv[2]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::SetShellRequestHook([](const platform::ShellRequest&) {});

  Gif window;
  const QFileInfo gif(QString::fromLocal8Bit(argv[1]));
  window.dirSource->SetPath(gif.absolutePath().toStdString());
  window.filSource->SetPath(window.dirSource->Path());
  if (!window.filSource->SelectQuietly(gif.fileName().toStdString())) {
    std::fprintf(stderr, "preview-cpu: %s is not listed as a GIF file\n", argv[1]);
    return 1;
  }
  window.show();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point wallStart = Clock::now();
  const double cpuStart = CpuSeconds();
  platform::SetEndHook([] { throw platform::ProgramEnd{}; });
  platform::SetPumpHook([&] {
    const bool done = wholeCycle ? !window.btnSuiv->Enabled()
                                 : std::chrono::duration<double>(Clock::now() - wallStart).count() >= seconds;
    if (done) platform::End();
  });
  try {
    window.filSource_Click();
  } catch (const platform::ProgramEnd&) {
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  std::printf("%.4f %.4f %.4f\n", cpu, wall, cpu / wall);
  std::fflush(stdout);
  std::_Exit(0);
}
