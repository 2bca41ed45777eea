#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "Errors.h"

namespace platform {

namespace {

QString ConfigurationFolder() {
  // A relative $XDG_CONFIG_HOME is to be ignored.
  const QString configured = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  if (configured.startsWith('/')) return configured;
  return QDir::homePath() + "/.config";
}

QString KeyOf(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

// Whether the file reads as damaged. Qt reads the sections of a file only
// when they are asked for, and reads a file once per program unless it
// changes, so every section is asked for at once, and a file found damaged is
// set aside at once.
bool ReadsAsDamaged(QSettings& store) {
  store.allKeys();
  return store.status() == QSettings::FormatError;
}

// Moves a damaged file out of the way, kept as "<file>.damaged", so that the
// store begins anew. False, with errno, when it cannot.
bool SetAside(const QString& file) {
  return std::rename(QFile::encodeName(file).constData(), QFile::encodeName(file + ".damaged").constData()) == 0;
}

// Why nothing could be written at `file`: the refusal of the nearest folder
// on its way that exists.
std::string WriteRefusal(const QString& file) {
  QFileInfo place(QFileInfo(file).absolutePath());
  while (!place.exists() && !place.isRoot()) place = QFileInfo(place.absolutePath());
  if (!place.isDir()) return SystemErrorText(ENOTDIR);
  if (::access(QFile::encodeName(place.absoluteFilePath()).constData(), W_OK) != 0) return SystemErrorText(errno);
  return "le fichier n'a pas pu être écrit";
}

}  // namespace

std::string SettingsFile(const std::string& appName) {
  return (ConfigurationFolder() + "/Pellimo/" + QString::fromStdString(appName) + ".ini").toStdString();
}

std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  const QString file = QString::fromStdString(SettingsFile(appName));
  QSettings store(file, QSettings::IniFormat);
  if (ReadsAsDamaged(store)) {
    SetAside(file);
    return defaultValue;
  }
  const QString value = store.value(KeyOf(section, key)).toString();
  return value.isEmpty() ? defaultValue : value.toStdString();
}

void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value) {
  const QString file = QString::fromStdString(SettingsFile(appName));
  const std::string what = "d'enregistrer le réglage " + Quoted(key) + " dans";
  {
    // A damaged file would hide a refused write.
    QSettings damaged(file, QSettings::IniFormat);
    if (ReadsAsDamaged(damaged) && !SetAside(file)) throw PlatformError::File(what, file.toStdString(), errno);
  }
  QSettings store(file, QSettings::IniFormat);
  store.setValue(KeyOf(section, key), QString::fromStdString(value));
  store.sync();
  if (store.status() != QSettings::NoError) throw PlatformError::File(what, file.toStdString(), WriteRefusal(file));
}

}  // namespace platform
