#include "Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "Errors.h"

namespace platform {

namespace {

PlatformError UnknownKey(std::string_view keys, std::string_view key) {
  return PlatformError::Cannot("d'envoyer", "les touches " + Quoted(std::string(keys)),
                               Quoted(std::string(key)) + " n'est pas une touche connue");
}

int NamedKey(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  static const std::map<std::string, int> named = {
      {"ENTER", Qt::Key_Return}, {"ESC", Qt::Key_Escape}, {"TAB", Qt::Key_Tab}};
  if (const auto found = named.find(name); found != named.end()) return found->second;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size() && name[1] != '0' && number >= 1 && number <= 16) {
      return Qt::Key_F1 + number - 1;
    }
  }
  return 0;
}

}  // namespace

std::vector<KeyStroke> ParseKeys(std::string_view keys) {
  std::vector<KeyStroke> strokes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(keys[i]);
    if (c == '{') {
      const std::size_t close = keys.find('}', i);
      if (close == std::string_view::npos) throw UnknownKey(keys, keys.substr(i));
      const int key = NamedKey(std::string(keys.substr(i + 1, close - i - 1)));
      if (key == 0) throw UnknownKey(keys, keys.substr(i, close - i + 1));
      const char* text = key == Qt::Key_Return ? "\r" : key == Qt::Key_Tab ? "\t" : key == Qt::Key_Escape ? "\x1b" : "";
      strokes.push_back({key, text});
      i = close;
    } else if (std::isalnum(c) || c == ' ') {
      strokes.push_back({std::toupper(c), std::string(1, char(c))});
    } else {
      std::size_t end = i + 1;  // the whole character, when it takes several bytes
      while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80) ++end;
      throw UnknownKey(keys, keys.substr(i, end - i));
    }
  }
  return strokes;
}

void SendKeys(const std::string& keys) {
  const std::vector<KeyStroke> strokes = ParseKeys(keys);
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr) return;
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != window) target = window;
  for (const KeyStroke& stroke : strokes) {
    const QString text = QString::fromStdString(stroke.text);
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, stroke.key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, stroke.key, Qt::NoModifier, text));
  }
}

}  // namespace platform
