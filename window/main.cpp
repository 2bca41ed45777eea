#include <QApplication>

#include "Gif.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Gif window;
  window.Form_Load();
  window.show();
  return application.exec();
}
