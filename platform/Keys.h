// Keystrokes sent to the program's own windows, as if typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One key: its Qt key code and the text that typing it gives ("" for F1).
struct KeyStroke {
  int key = 0;
  std::string text;
  bool operator==(const KeyStroke&) const = default;
};

// The keys of a keystroke text: a key name in braces ("{F1}" to "{F16}",
// "{ENTER}", "{ESC}", "{TAB}", any case), or a letter, a digit or a blank for
// itself. Anything else throws PlatformError with a French message.
std::vector<KeyStroke> ParseKeys(std::string_view keys);

// Posts one press and one release of each key of `keys` to the focused
// control of the active window (to the window itself when nothing in it has
// the focus) and returns at once: the keys are handled later, from the event
// queue. Without an active window the keys go nowhere.
void SendKeys(const std::string& keys);

}  // namespace platform
