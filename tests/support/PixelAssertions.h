#pragma once

#include <gtest/gtest.h>

#include <QImage>

namespace fixture {

// Equal sizes and equal RGB at every pixel; on failure, says the sizes or the
// first pixel that differs.
inline testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                       << expected.width() << "x" << expected.height();
  }
  const QImage a = actual.convertToFormat(QImage::Format_RGB32);
  const QImage e = expected.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < e.height(); ++y) {
    for (int x = 0; x < e.width(); ++x) {
      if (a.pixel(x, y) != e.pixel(x, y)) {
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << a.pixel(x, y)
                                           << ", expected " << e.pixel(x, y);
      }
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace fixture
