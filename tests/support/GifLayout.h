// Byte layouts of test GIFs that the splitter's rules care about.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

// Where a 4-colour global table ends: after the signature (6 bytes), the
// screen descriptor (7) and 4 colours of 3 bytes.
inline constexpr std::size_t kFourColourTableEnd = 6 + 7 + 4 * 3;

// The first Graphic Control Extension follows the colour table at once and
// the table's last byte is not 0x00: frame 0's marker then starts on a colour
// byte, so that only the file's structure shows where frame 0 starts.
inline testing::AssertionResult ExtensionRightAfterTheTable(const std::string& gif, std::size_t tableEnd) {
  if (gif.size() < tableEnd + 2 || gif.substr(tableEnd, 2) != "\x21\xF9") {
    return testing::AssertionFailure() << "no Graphic Control Extension at byte " << tableEnd;
  }
  if (gif[tableEnd - 1] == '\0') return testing::AssertionFailure() << "the colour table ends on 0x00";
  return testing::AssertionSuccess();
}

// Ten indexes of a 5 x 2 frame, coded with the minimum code size 8 (a
// 256-colour table), whose LZW codes hold the bytes 00 21 F9 of a frame marker.
inline const std::vector<uint8_t> kIndexesCodingAMarker = {68, 32, 130, 60, 253, 2, 66, 249, 107, 48};

}  // namespace fixture
