#include <gtest/gtest.h>
#include "ByteRules.h"
TEST(Placeholder, Builds) { EXPECT_EQ(frames::FrameNumberText(7), "007"); }
