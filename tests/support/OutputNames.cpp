/*
 * Expected names come from the tables with "anim" swapped for the GIF's base name, while
 * FrameOfBitmap parses a name without consulting them.
 */
#include "OutputNames.h"

#include <stdexcept>

namespace fixture {

namespace {

// `name` with its leading "anim" replaced by `base`.
std::string Rebased(std::string_view base, const std::string& name) {
  return std::string(base) + name.substr(std::string_view("anim").size());
}

// The reference points into the table, so the table has to outlive it.
const std::string& Listed(const std::map<int, std::string>& table, int key, const char* what) {
  const auto found = table.find(key);
  if (found == table.end()) {
    throw std::out_of_range(std::string("no name in the table for ") + what + std::to_string(key));
  }
  return found->second;
}

}  // namespace

std::string FrameBitmap(std::string_view base, int frame) { return Rebased(base, Listed(kAnimFrames, frame, "frame ")); }

std::string StripBitmap(std::string_view base, int frames) {
  return Rebased(base, Listed(kAnimStrips, frames, "the strip of frames: "));
}

int FrameOfBitmap(std::string_view base, std::string_view name) {
  const std::string_view suffix = ".bmp";
  // The size test comes first, so the indexing and substr calls after it stay within `name`.
  if (name.size() < base.size() + 1 + suffix.size() || name.substr(0, base.size()) != base ||
      name[base.size()] != ' ' || name.substr(name.size() - suffix.size()) != suffix) {
    return -1;
  }
  const std::string_view number = name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
  // Nine digits at most keep the number within an int. "012" gives 12 and "1000" gives 1000, but
  // "12" and "0123" are refused.
  if (number.size() < 3 || number.size() > 9 || (number.size() > 3 && number[0] == '0')) return -1;
  int frame = 0;
  for (const char digit : number) {
    if (digit < '0' || digit > '9') return -1;
    frame = frame * 10 + (digit - '0');
  }
  return frame;
}

}  // namespace fixture
