// Writes the window's pictures as PNG files for the help pages:
//   pellimo-help-pictures OUTDIR PICTURE...
// Each PICTURE (a BMP of resources/) becomes OUTDIR/<its name>.png.

#include <QFileInfo>
#include <QImage>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR PICTURE...\n", argv[0]);
    return 2;
  }
  const QString outputFolder = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const QString input = QString::fromLocal8Bit(argv[i]);
    const QImage picture(input);
    const QString output = outputFolder + '/' + QFileInfo(input).completeBaseName() + ".png";
    if (picture.isNull() || !picture.save(output, "PNG")) {
      std::fprintf(stderr, "%s: cannot turn %s into %s\n", argv[0], argv[i], qPrintable(output));
      return 1;
    }
  }
  return 0;
}
