// Frames as wide or as tall as a GIF allows (65,535 pixels), through the real
// export click and the real preview loop.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "Colour.h"
#include "DrivenWindow.h"
#include "ExportFolders.h"
#include "Errors.h"
#include "FileServices.h"
#include "GifFixture.h"
#include "PixelAssertions.h"

namespace {

using fixture::FrameSpec;
using fixture::GifSpec;
using fixture::SamePixels;

constexpr int kLongestSide = 65535;
constexpr QRgb kBackground = 0xE0E0E0;

GifSpec FramesOfSize(int width, int height, int count) {
  GifSpec spec{.screenWidth = width, .screenHeight = height, .globalPalette = fixture::TestPalette(4)};
  for (int k = 0; k < count; ++k) spec.frames.push_back(fixture::PatternFrame(0, 0, width, height, k + 1, 4));
  spec.frames.back().transparentIndex = 2;
  return spec;
}

QImage Frame(const GifSpec& spec, std::size_t k) {
  return fixture::ExpectedFrame(spec.frames[k], spec.globalPalette, kBackground);
}

class LongestSides : public fixture::ExportWindow {
 protected:
  void SetUp() override {
    ExportWindow::SetUp();
    window_->gif.picCouleur->SetBackColor(platform::FromQRgb(0xFF000000u | kBackground));
  }

  std::string Write(const GifSpec& spec) {
    const std::string path = source_ + "/anim.gif";
    fixture::WriteFile(path, fixture::EncodeGif(spec));
    return path;
  }

  QImage Output(const std::string& name) const { return QImage(QString::fromStdString(dest_ + "/anim/" + name)); }

};

// Cells side by side: the strip of three 65,535-pixel-wide frames is 196,605
// pixels wide, the strip of three tall ones 3 pixels wide.
TEST_F(LongestSides, FramesAndStripExport) {
  for (const QSize size : {QSize(kLongestSide, 1), QSize(1, kLongestSide), QSize(kLongestSide, 2)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    const GifSpec spec = FramesOfSize(size.width(), size.height(), 3);
    window_->failures.clear();
    window_->Export(Write(spec), dest_);
    ASSERT_EQ(window_->failures, std::vector<std::string>{});

    QImage strip(3 * size.width(), size.height(), QImage::Format_RGB32);
    for (std::size_t k = 0; k < 3; ++k) {
      const QImage frame = Frame(spec, k);
      EXPECT_TRUE(SamePixels(Output("anim 00" + std::to_string(k) + ".bmp"), frame)) << k;
      for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
          strip.setPixel(static_cast<int>(k) * size.width() + x, y, frame.pixel(x, y));
      }
    }
    EXPECT_TRUE(SamePixels(Output("anim (3vues).bmp"), strip));
    EXPECT_TRUE(SamePixels(window_->gif.Image1->GetPicture().Image(), strip));
    EXPECT_EQ(QDir(QString::fromStdString(dest_ + "/anim")).entryList(QDir::Files).size(), 4);
    std::filesystem::remove_all(dest_ + "/anim");
  }
}

// Cells as wide as the widest frame: one 65,535-pixel frame and 1,024 of one
// pixel give a strip of 67,173,375 pixels, wider than an image can be. Every
// frame is still written, and the strip is refused by its size.
TEST_F(LongestSides, StripWiderThanAnImageCanBeIsRefusedAfterEveryFrameIsWritten) {
  const std::vector<fixture::Rgb> palette = fixture::TestPalette(4);
  const FrameSpec wide = fixture::PatternFrame(0, 0, kLongestSide, 1, 3, 4);
  std::string bytes = fixture::GifBytes().header().screen(kLongestSide, 1, 2).palette(palette).bytes();
  bytes += fixture::GifBytes().gce(-1, 10).image(0, 0, kLongestSide, 1, -1, false).lzw(2, wide.indices).bytes();
  for (int k = 1; k <= 1024; ++k) {
    bytes +=
        fixture::GifBytes().gce(-1, 10).image(0, 0, 1, 1, -1, false).lzw(2, {static_cast<std::uint8_t>(k % 4)}).bytes();
  }
  fixture::WriteFile(source_ + "/anim.gif", bytes + ";");
  window_->Export(source_ + "/anim.gif", dest_);

  EXPECT_EQ(window_->failures,
            std::vector<std::string>{"Impossible d'enregistrer l'image composite « " + dest_ +
                                     "/anim/anim (1025vues).bmp » : elle serait trop grande (67173375 × 1 "
                                     "pixels) ; les vues ont été enregistrées."});
  EXPECT_EQ(QDir(QString::fromStdString(dest_ + "/anim")).entryList(QDir::Files).size(), 1025);
  EXPECT_TRUE(SamePixels(Output("anim 000.bmp"), fixture::ExpectedFrame(wide, palette, kBackground)));
  const QImage last = Output("anim 1024.bmp");
  ASSERT_EQ(last.size(), QSize(1, 1));
  EXPECT_EQ(last.pixel(0, 0), qRgb(palette[0].r, palette[0].g, palette[0].b));
}

TEST(Canvas, RefusesAWidthBeyondWhatAnImageHolds) {
  platform::Canvas canvas(0, 1, kBackground, false);
  try {
    canvas.SetWidth(platform::kMaxImageWidth + 1);
    ADD_FAILURE() << "no failure";
  } catch (const platform::PlatformError& failure) {
    EXPECT_STREQ(failure.what(),
                 "Impossible de créer un dessin de 67108864 × 1 pixels : la limite est de 67108863 pixels de large.");
  }
  EXPECT_EQ(canvas.Width(), 0);
}

// The preview shows the first picture on choosing the file, then the last
// frame through the loop; both are fitted into the preview area.
TEST_F(LongestSides, PreviewShowsAWideAndATallFrame) {
  GifSpec spec = FramesOfSize(kLongestSide, 1, 1);
  spec.frames[0].transparentIndex = -1;  // the box shows what lies under transparent pixels
  spec.frames.push_back(fixture::PatternFrame(0, 0, 1, kLongestSide, 7, 4));
  spec.screenHeight = kLongestSide;
  const std::string path = Write(spec);
  window_->Choose(path, dest_);

  struct Shown {
    QImage picture;
    QImage onScreen;
    float top, width, height;
    bool stretch;
  };
  std::vector<Shown> shown;
  platform::SetPumpHook([&] {
    const platform::ImageBox& box = *window_->gif.imgTmp;
    shown.push_back({box.GetPicture().Image(), window_->gif.imgTmp->grab().toImage(), box.Top(), box.Width(),
                     box.Height(), box.Stretch()});
    if (shown.size() == 3) platform::End();
  });
  EXPECT_THROW(window_->gif.filSource_Click(), platform::ProgramEnd);
  platform::SetPumpHook({});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(window_->failures, std::vector<std::string>{});

  // The wide frame: unstretched, cut to the area's 110 pixels.
  const QImage wide = fixture::ExpectedFrame(spec.frames[0], spec.globalPalette, 0);
  EXPECT_TRUE(SamePixels(shown[0].picture.convertToFormat(QImage::Format_RGB32), wide));
  EXPECT_FALSE(shown[0].stretch);
  EXPECT_FLOAT_EQ(shown[0].width, 110);
  EXPECT_FLOAT_EQ(shown[0].height, 1);
  EXPECT_FLOAT_EQ(shown[0].top, 171.5f);
  EXPECT_TRUE(SamePixels(shown[0].onScreen, wide.copy(0, 0, 110, 1)));

  // The tall frame: stretched to 57 pixels high, its width scaled alike.
  const QImage tall = fixture::ExpectedFrame(spec.frames[1], spec.globalPalette, 0);
  EXPECT_TRUE(SamePixels(shown[2].picture.convertToFormat(QImage::Format_RGB32), tall));
  EXPECT_TRUE(shown[2].stretch);
  EXPECT_FLOAT_EQ(shown[2].height, 57);
  EXPECT_NEAR(shown[2].width, 57.0f / kLongestSide, 1e-6f);
  EXPECT_FLOAT_EQ(shown[2].top, 143.5f);
}

}  // namespace
