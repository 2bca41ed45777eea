#include <QApplication>
#include <QFile>
#include <cstdlib>

#include "Gif.h"

// Tests that drive the real window find it by the id written here.
static void ReportWindowId(const QWidget& window) {
  const char* path = std::getenv("PELLIMO_REPORT_WINDOW_ID");
  if (path == nullptr || *path == '\0') return;
  QFile file(QString::fromLocal8Bit(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray::number(window.winId()) + "\n");
}

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Gif window;
  window.Form_Load();
  window.CentreOnScreen();
  window.show();
  ReportWindowId(window);
  return application.exec();
}
