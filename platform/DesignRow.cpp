/*
 * Turns a design row's plain values into Qt's: UTF-8 text into a QString, an alignment into a
 * flag, a resource name into a picture.
 */
#include "DesignRow.h"

#include <QImage>
#include <string>

#include "Errors.h"

namespace platform {

QString DesignText(std::string_view text) {
  // The size is passed because a string_view need not end in a NUL.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment DesignAlignment(Align align) {
  switch (align) {
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
  }
  return Qt::AlignLeft;
}

Picture DesignPicture(std::string_view name) {
  if (name.empty()) return {};
  const QImage image(":/pictures/" + DesignText(name));
  if (image.isNull()) {
    throw PlatformError::Cannot("de trouver", "l'image " + Quoted(std::string(name)),
                                "elle manque aux ressources du programme");
  }
  return Picture(image);
}

}  // namespace platform
