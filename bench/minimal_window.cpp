// The least a Qt Widgets program does to show a window: the yardstick for
// Pellimo's start-up. Prints the first-paint time as first_paint.h says.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(640, 480);
  ReportFirstPaint(window);
  window.show();
  return application.exec();
}
