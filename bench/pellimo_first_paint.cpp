// Pellimo's start-up as window/main.cpp does it, reporting when its window
// has first been painted, as first_paint.h says.
#include <QApplication>

#include "Gif.h"
#include "first_paint.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Gif window;
  window.Form_Load();
  window.CentreOnScreen();
  ReportFirstPaint(window);
  window.show();
  return application.exec();
}
