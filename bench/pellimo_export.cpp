// pellimo-export GIF DESTDIR [--background RRGGBB]
//
// Runs the program's own export click on one GIF, without a screen: the
// window is built on Qt's offscreen platform, its lists point at the GIF's
// folder and at DESTDIR, and the request to open the output folder is only
// recorded. Prints the output folder and ends as the program ends; on
// failure prints the message and exits with status 1.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "Application.h"
#include "Colour.h"
#include "Gif.h"
#include "ResumeNext.h"
#include "Shell.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: pellimo-export GIF DESTDIR [--background RRGGBB]\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 5) return Usage();
  platform::Colour background = platform::ColourFromHex(0xFFFFFF);
  if (argc == 5) {
    const std::string flag = argv[3];
    const std::string hex = argv[4];
    if (flag != "--background" || hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return Usage();
    }
    background = platform::ColourFromHex(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  std::string failure;
  platform::SetFailureReportHook([&](const std::string& message) { failure = message; });
  platform::SetShellRequestHook([](const platform::ShellRequest&) {});

  const QFileInfo gifFile(QString::fromLocal8Bit(argv[1]));
  if (!gifFile.isFile()) {
    std::fprintf(stderr, "pellimo-export: %s: no such file\n", argv[1]);
    return 1;
  }
  Gif window;
  try {
    window.dirDest->SetPath(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath().toStdString());
    window.dirSource->SetPath(gifFile.absolutePath().toStdString());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pellimo-export: %s\n", error.what());
    return 1;
  }
  window.filSource->SetPath(window.dirSource->Path());
  if (!window.filSource->SelectQuietly(gifFile.fileName().toStdString())) {
    std::fprintf(stderr, "pellimo-export: %s is not listed as a GIF file\n", argv[1]);
    return 1;
  }
  // What a file choice records, without starting the preview.
  window.PATTMP = window.dirSource->Path();
  window.Fi = gifFile.absoluteFilePath().toStdString();
  // The colour set as a user sets it: each slider moved raises its Change.
  const platform::ColourParts parts = platform::PartsOf(background);
  window.HScroll1->SetValue(parts.red);
  window.HScroll2->SetValue(parts.green);
  window.HScroll3->SetValue(parts.blue);

  window.Image4_Click();
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  std::printf("%s\n", window.Fi4.c_str());
  // Ends as the program does when its window closes, without taking the
  // window and the application apart.
  platform::End();
}
