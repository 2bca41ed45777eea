// The animated preview, driven through the window's own handlers. The
// preview loop never returns by itself: each test stops it through the
// program's end, after a fixed number of event pumps.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "Application.h"
#include "DrivenWindow.h"
#include "Geometry.h"
#include "Gif.h"
#include "GifFixture.h"
#include "OutputNames.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Fitting the preview box

struct FitCase {
  const char* name;
  frames::PreviewBox loaded;
  frames::PreviewBox fitted;
};

TEST(preview_box, FitsEachPictureSizeIntoThePreviewArea) {
  const FitCase cases[] = {
      {"a tall picture is scaled down to 57 high and stretched", {309, 145, 80, 114, false}, {305, 143.5f, 40, 57, true}},
      {"exactly 57 high stays unstretched", {309, 145, 50, 57, false}, {305, 143.5f, 50, 57, false}},
      {"exactly 110 wide keeps its width", {309, 145, 110, 30, false}, {305, 157, 110, 30, false}},
      {"a wide picture is cut to 110 wide, unstretched", {309, 145, 200, 40, false}, {305, 152, 110, 40, false}},
      {"a large picture is scaled, then squeezed to 110 wide", {309, 145, 400, 100, false}, {305, 143.5f, 110, 57, true}},
      {"a stretched box of 57 high keeps its size and its stretch", {305, 143.5f, 40, 57, true}, {305, 143.5f, 40, 57, true}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const frames::PreviewBox box = frames::FitPreviewBox(c.loaded);
    EXPECT_FLOAT_EQ(box.left, c.fitted.left);
    EXPECT_FLOAT_EQ(box.top, c.fitted.top);
    EXPECT_FLOAT_EQ(box.width, c.fitted.width);
    EXPECT_FLOAT_EQ(box.height, c.fitted.height);
    EXPECT_EQ(box.stretch, c.fitted.stretch);
  }
}

// ---------------------------------------------------------------------------
// The preview loop

// What the window shows at one event pump.
struct Shot {
  int pump = 0;
  std::string picture;  // name of the frame imgTmp shows; "-" when empty, "?" when no known frame
  std::int32_t previewFrame = 0;
  bool nextEnabled = false;
  bool exportRunning = false;
  bool loopRunning = false;
  int choiceDepth = 0;  // how many file choices of the test are under way
  float left = 0, top = 0, width = 0, height = 0;
  bool stretch = false;
  Clock::time_point at;
};

std::string Describe(const Shot& shot) {
  return shot.picture + " " + std::to_string(shot.previewFrame) + (shot.nextEnabled ? " on" : " off");
}

// The shots from `first` on, each run of equal descriptions told once.
std::vector<std::string> Timeline(const std::vector<Shot>& shots, std::size_t first = 0) {
  std::vector<std::string> timeline;
  for (std::size_t i = first; i < shots.size(); ++i) {
    const std::string text = Describe(shots[i]);
    if (timeline.empty() || timeline.back() != text) timeline.push_back(text);
  }
  return timeline;
}

int MarkerCount(const std::string& bytes) {
  const std::string marker("\x00\x21\xF9", 3);
  int count = 0;
  for (std::size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 3)) ++count;
  return count;
}

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class preview_loop : public ::testing::Test {
 protected:
  static constexpr int kPumpCap = 400;  // no test runs longer than this, whatever happens

  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    savedFolder_ = fs::current_path();
    source_ = root_.filePath("source").toStdString();
    output_ = root_.filePath("output").toStdString();
    fs::create_directory(source_);
    fs::create_directory(output_);
    platform::SetPumpHook([this] { OnPump(); });
    window_ = std::make_unique<Gif>();
    window_->dirDest->SetPath(output_);
  }

  void TearDown() override {
    window_.reset();
    fs::current_path(savedFolder_);
  }

  // Writes a GIF of `count` frames into `folder`, each frame a pattern of its
  // own, and names its frames prefix0, prefix1, ...
  // Frames are 6 x 4 unless `sizes` gives each frame's size.
  fixture::GifSpec AddGif(const std::string& folder, const std::string& fileName, const std::string& prefix, int count,
                          const std::vector<QSize>& sizes = {}) {
    fixture::GifSpec gif;
    gif.globalPalette = fixture::TestPalette(8);
    gif.loopExtension = true;
    for (int k = 0; k < count; ++k) {
      const QSize size = sizes.empty() ? QSize(6, 4) : sizes[static_cast<std::size_t>(k)];
      gif.frames.push_back(fixture::PatternFrame(0, 0, size.width(), size.height(), ++seed_, 8));
      gif.screenWidth = std::max(gif.screenWidth, size.width());
      gif.screenHeight = std::max(gif.screenHeight, size.height());
    }
    const std::string bytes = fixture::EncodeGif(gif);
    if (MarkerCount(bytes) != count) throw std::logic_error("fixture " + fileName + " has a stray frame marker");
    fixture::WriteFile(folder + "/" + fileName, bytes);
    for (int k = 0; k < count; ++k) Know(prefix + std::to_string(k), FrameImage(gif, k));
    return gif;
  }

  static QImage FrameImage(const fixture::GifSpec& gif, int k) {
    return fixture::ExpectedFrame(gif.frames[static_cast<std::size_t>(k)], gif.globalPalette, 0xFFFFFF);
  }

  void Know(const std::string& name, const QImage& image) {
    for (const auto& [known, knownImage] : known_) {
      if (knownImage == image) throw std::logic_error("fixture frames " + known + " and " + name + " look alike");
    }
    known_.emplace_back(name, image);
  }

  // Points the source lists at `folder`, as the user's browsing would.
  void OpenSource(const std::string& folder) {
    window_->dirSource->SetPath(folder);
    window_->filSource->SetPath(window_->dirSource->Path());
  }

  // The user clicks `fileName` in the file list. Returns only when the
  // choice returns: at once while a loop runs, else when the loop ends.
  void Choose(const std::string& fileName) {
    ASSERT_TRUE(window_->filSource->SelectQuietly(fileName)) << fileName << " is not listed";
    struct Depth {
      int& depth;
      ~Depth() { --depth; }
    } depth{++choiceDepth_};
    window_->filSource_Click();
  }

  // Runs `action`; true when the program's end stopped it.
  static bool Stopped(const std::function<void()>& action) {
    try {
      action();
    } catch (const platform::ProgramEnd&) {
      return true;
    }
    return false;
  }

  std::string PictureName(const platform::Picture& picture) const {
    if (picture.IsEmpty()) return "-";
    const QImage image = Rgb32(picture.Image());
    for (const auto& [name, known] : known_) {
      if (known == image) return name;
    }
    return "?";
  }

  std::string Showing() const { return PictureName(window_->imgTmp->GetPicture()); }

  Shot TakeShot() const {
    const platform::ImageBox& box = *window_->imgTmp;
    Shot shot;
    shot.pump = static_cast<int>(shots_.size()) + 1;
    shot.picture = Showing();
    shot.previewFrame = window_->PreviewFrame;
    shot.nextEnabled = window_->btnSuiv->Enabled();
    shot.exportRunning = window_->ExportRunning();
    shot.loopRunning = window_->PreviewLoopRunning();
    shot.choiceDepth = choiceDepth_;
    shot.left = box.Left();
    shot.top = box.Top();
    shot.width = box.Width();
    shot.height = box.Height();
    shot.stretch = box.Stretch();
    shot.at = Clock::now();
    return shot;
  }

  void OnPump() {
    shots_.push_back(TakeShot());
    const Shot shot = shots_.back();  // a copy: onPump_ may pump again and grow shots_
    if (onPump_) onPump_(shot);
    if (shot.pump >= stopAfter_ || shot.pump >= kPumpCap) platform::End();
  }

  QTemporaryDir root_;
  fs::path savedFolder_;
  std::string source_;
  std::string output_;
  fixture::RecordedHooks hooks_;
  std::unique_ptr<Gif> window_;
  std::vector<std::pair<std::string, QImage>> known_;
  int seed_ = 0;

  std::vector<Shot> shots_;
  std::function<void(const Shot&)> onPump_;
  int stopAfter_ = kPumpCap;
  int choiceDepth_ = 0;
};

TEST_F(preview_loop, ShowsTheFirstPictureThenFramesOneToLastOverAndOver) {
  AddGif(source_, "anim.gif", "a", 4, {QSize(10, 60), QSize(20, 30), QSize(10, 60), QSize(40, 20)});
  OpenSource(source_);

  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 22;
    Choose("anim.gif");
  }));

  // The choice shows frame 0, the whole file's first picture; every step
  // raises the wanted frame; showing the last frame turns the step button
  // off, and the next pass turns it on again without a pump in between.
  const std::vector<std::string> expected = {
      "a0 1 on", "a1 1 on", "a1 2 on", "a2 2 on", "a2 3 on", "a3 3 off", "a3 1 on",
      "a1 1 on", "a1 2 on", "a2 2 on", "a2 3 on", "a3 3 off", "a3 1 on", "a1 1 on",
  };
  EXPECT_EQ(Timeline(shots_), expected);

  // Each picture is fitted into the preview area: the 10 x 60 frames are
  // stretched to 57 high, the 20 x 30 frame is shown as it is, and the last
  // frame, loaded into the box still stretched, keeps the box it finds.
  struct Box {
    float top, width, height;
    bool stretch;
  };
  const std::map<std::string, Box> boxes = {
      {"a0", {143.5f, 9.5f, 57, true}},
      {"a1", {157, 20, 30, false}},
      {"a2", {143.5f, 9.5f, 57, true}},
      {"a3", {143.5f, 9.5f, 57, true}},
  };
  for (const Shot& shot : shots_) {
    SCOPED_TRACE("pump " + std::to_string(shot.pump) + ", " + shot.picture);
    EXPECT_TRUE(shot.loopRunning);
    ASSERT_TRUE(boxes.count(shot.picture));
    const Box& box = boxes.at(shot.picture);
    EXPECT_FLOAT_EQ(shot.left, 305);
    EXPECT_FLOAT_EQ(shot.top, box.top);
    EXPECT_FLOAT_EQ(shot.width, box.width);
    EXPECT_FLOAT_EQ(shot.height, box.height);
    EXPECT_EQ(shot.stretch, box.stretch);
  }
  EXPECT_FALSE(window_->PreviewLoopRunning());
  EXPECT_TRUE(hooks_.failures.empty());

  // One shown frame stays up for at least the pause.
  auto firstShowing = [&](const std::string& text) {
    for (const Shot& shot : shots_) {
      if (Describe(shot) == text) return shot.at;
    }
    ADD_FAILURE() << "never showed " << text;
    return Clock::time_point{};
  };
  EXPECT_GE(firstShowing("a2 2 on") - firstShowing("a1 1 on"), std::chrono::milliseconds(100));
}

TEST_F(preview_loop, ShowsASingleFrameAtEveryStep) {
  AddGif(source_, "still.gif", "s", 1);
  OpenSource(source_);
  // Clearing the box at every pump shows whether the next step loads the frame again.
  onPump_ = [&](const Shot&) { window_->imgTmp->ClearPicture(); };

  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 6;
    Choose("still.gif");
  }));

  const std::vector<std::string> expected = {"s0 1 on", "s0 1 off", "- 1 on", "s0 1 off", "- 1 on", "s0 1 off"};
  EXPECT_EQ(Timeline(shots_), expected);
}

TEST_F(preview_loop, KeepsTheLastPictureOfAFileWithoutALastFrame) {
  struct Case {
    const char* name;
    int pumps;
    std::vector<std::string> expected;
  };
  // The marker-ended file holds three whole frames, then a frame marker in
  // its last three bytes; the empty file holds nothing.
  const fixture::GifSpec gif = AddGif(root_.path().toStdString(), "whole.gif", "c", 3);
  std::string markerEnded = fixture::EncodeGif(gif);
  ASSERT_EQ(markerEnded.back(), '\x3B');
  markerEnded.back() = '\x21';
  markerEnded += '\xF9';
  fixture::WriteFile(source_ + "/marker-ended.gif", markerEnded);
  fixture::WriteFile(source_ + "/empty.gif", "");
  OpenSource(source_);

  const Case cases[] = {
      {"marker-ended.gif", 20, {"c0 1 on", "c1 1 on", "c1 2 on", "c2 2 on", "c2 3 on", "c2 4 on", "c2 5 on"}},
      {"empty.gif", 6, {"- 1 on", "- 2 on", "- 3 on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shots_.clear();
    EXPECT_TRUE(Stopped([&] {
      stopAfter_ = c.pumps;
      Choose(c.name);
    }));
    EXPECT_EQ(Timeline(shots_), c.expected);
  }
}

TEST_F(preview_loop, StandsStillWhileNoFileIsSelected) {
  AddGif(source_, "first.gif", "a", 3);
  const std::string other = root_.filePath("other").toStdString();
  fs::create_directory(other);
  AddGif(other, "second.gif", "b", 3);
  OpenSource(source_);

  int deselectedAt = 0;
  onPump_ = [&](const Shot& shot) {
    if (deselectedAt == 0 && shot.picture == "a1") {
      window_->dirSource->SetPath(other);  // the file list now selects nothing
      ASSERT_EQ(window_->filSource->FileName(), "");
      deselectedAt = shot.pump;
    } else if (deselectedAt != 0 && shot.pump == deselectedAt + 5) {
      Choose("second.gif");
    }
  };
  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 9;
    Choose("first.gif");
  }));

  ASSERT_EQ(deselectedAt, 2);
  // Five pumps without a selection change nothing; the new choice shows its
  // first picture, then its frame 1.
  const std::vector<std::string> expected = {"a0 1 on", "a1 1 on", "b0 1 on", "b1 1 on"};
  EXPECT_EQ(Timeline(shots_), expected);
}

TEST_F(preview_loop, FollowsTheLastOfTwentyFilesChosenWhileItRuns) {
  constexpr int kFiles = 20;
  // Appended piece by piece: GCC 12 warns wrongly on a literal + a temporary string.
  auto numbered = [](int i, const char* end) {
    std::string name = "f";
    name += std::to_string(10 + i);
    name += end;
    return name;
  };
  auto fileName = [&](int i) { return numbered(i, ".gif"); };
  auto prefix = [&](int i) { return numbered(i, "-"); };
  for (int i = 0; i < kFiles; ++i) AddGif(source_, fileName(i), prefix(i), 3);
  OpenSource(source_);

  int chosen = 0;           // the file chosen last
  std::vector<int> chosenBefore;  // for each pump, the file chosen before it
  std::vector<std::string> rightAfterChoice;
  onPump_ = [&](const Shot&) {
    chosenBefore.push_back(chosen);
    if (chosen + 1 < kFiles) {
      ++chosen;
      Choose(fileName(chosen));
      rightAfterChoice.push_back(Showing());
    }
  };
  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 28;
    Choose(fileName(0));
  }));

  ASSERT_EQ(shots_.size(), 28u);
  for (const Shot& shot : shots_) {
    SCOPED_TRACE("pump " + std::to_string(shot.pump));
    // No picture of an earlier choice ever shows again, and one loop runs.
    EXPECT_EQ(shot.picture.rfind(prefix(chosenBefore[static_cast<std::size_t>(shot.pump - 1)]), 0), 0u) << shot.picture;
    EXPECT_TRUE(shot.loopRunning);
    EXPECT_EQ(shot.choiceDepth, 1);
  }
  ASSERT_EQ(rightAfterChoice.size(), static_cast<std::size_t>(kFiles - 1));
  for (int i = 1; i < kFiles; ++i) EXPECT_EQ(rightAfterChoice[static_cast<std::size_t>(i - 1)], prefix(i) + "0");

  const std::vector<std::string> afterLastChoice = {"f29-0 0 on", "f29-0 1 on", "f29-1 1 on", "f29-1 2 on",
                                                    "f29-2 2 off", "f29-2 1 on", "f29-1 1 on"};
  EXPECT_EQ(Timeline(shots_, kFiles - 1), afterLastChoice);
}

TEST_F(preview_loop, ShowsAFileRewrittenInPlaceLongAfterItsLastChange) {
  // The same frames over another palette: a file of the same length.
  fixture::GifSpec gif;
  gif.screenWidth = 6;
  gif.screenHeight = 4;
  for (int k = 0; k < 4; ++k) gif.frames.push_back(fixture::PatternFrame(0, 0, 6, 4, 40 + k, 8));
  fixture::GifSpec repainted = gif;
  gif.globalPalette = fixture::TestPalette(8, 1);
  repainted.globalPalette = fixture::TestPalette(8, 2);
  const std::string before = fixture::EncodeGif(gif), after = fixture::EncodeGif(repainted);
  ASSERT_EQ(before.size(), after.size());
  for (int k = 0; k < 4; ++k) {
    Know("a" + std::to_string(k), FrameImage(gif, k));
    Know("b" + std::to_string(k), FrameImage(repainted, k));
  }
  const std::string path = source_ + "/anim.gif";
  fixture::WriteFile(path, before);
  // Long unchanged: a step may then take what the file holds from its status.
  std::this_thread::sleep_for(std::chrono::milliseconds(3200));
  struct stat written {};
  ASSERT_EQ(::stat(path.c_str(), &written), 0);
  OpenSource(source_);

  // Rewritten in place, its length, its number and even its modification time kept.
  onPump_ = [&, done = false](const Shot& shot) mutable {
    if (done || shot.picture != "a2") return;
    done = true;
    fixture::WriteFile(path, after);
    const timespec times[2] = {written.st_atim, written.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 24;
    Choose("anim.gif");
  }));

  const std::vector<std::string> expected = {"a0 1 on", "a1 1 on", "a1 2 on", "a2 2 on", "a2 3 on", "b3 3 off",
                                             "b3 1 on", "b1 1 on", "b1 2 on", "b2 2 on", "b2 3 on", "b3 3 off"};
  std::vector<std::string> timeline = Timeline(shots_);
  ASSERT_GE(timeline.size(), expected.size());
  timeline.resize(expected.size());
  EXPECT_EQ(timeline, expected);
}

TEST_F(preview_loop, EndsQuietlyWhenTheChosenFileIsDeleted) {
  AddGif(source_, "doomed.gif", "d", 4);
  AddGif(source_, "next.gif", "e", 3);
  OpenSource(source_);

  onPump_ = [&](const Shot& shot) {
    if (shot.picture == "d2") fs::remove(source_ + "/doomed.gif");
  };
  EXPECT_FALSE(Stopped([&] {
    stopAfter_ = 40;
    Choose("doomed.gif");
  }));

  EXPECT_FALSE(window_->PreviewLoopRunning());
  ASSERT_FALSE(shots_.empty());
  EXPECT_EQ(shots_.back().picture, "d2");
  EXPECT_EQ(Showing(), "d2");
  EXPECT_EQ(window_->PreviewFrame, 3);
  EXPECT_TRUE(hooks_.failures.empty());

  // Choosing a file starts the preview again.
  OpenSource(source_);
  shots_.clear();
  onPump_ = nullptr;
  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 2;
    Choose("next.gif");
  }));
  EXPECT_EQ(Timeline(shots_), (std::vector<std::string>{"e0 1 on", "e1 1 on"}));
}

TEST_F(preview_loop, EndsQuietlyOnAFileThatIsNoPicture) {
  AddGif(source_, "real.gif", "a", 3);
  fixture::WriteFile(source_ + "/notes.gif", "Shopping list: bread, milk, three kinds of cheese.\n");
  const std::string foreign = "not the preview's own scratch file";
  fixture::WriteFile(source_ + "/tmp.gif", foreign);
  OpenSource(source_);

  int chosenAt = 0;
  onPump_ = [&](const Shot& shot) {
    if (chosenAt == 0 && shot.picture == "a1") {
      Choose("notes.gif");
      chosenAt = shot.pump;
    }
  };
  EXPECT_FALSE(Stopped([&] {
    stopAfter_ = 40;
    Choose("real.gif");
  }));

  ASSERT_NE(chosenAt, 0);
  for (std::size_t i = static_cast<std::size_t>(chosenAt); i < shots_.size(); ++i) EXPECT_EQ(shots_[i].picture, "-");
  EXPECT_EQ(Showing(), "-");
  EXPECT_FALSE(window_->PreviewLoopRunning());
  EXPECT_TRUE(hooks_.failures.empty());
  EXPECT_EQ(fixture::ReadFile(source_ + "/tmp.gif"), foreign);
}

// The bitmaps of an export of `gif`, named `base`, in the output folder: the
// tests export three 6 x 4 frames, side by side in an 18 x 4 strip.
void ExpectExported(const std::string& output, const std::string& base, const fixture::GifSpec& gif) {
  ASSERT_EQ(gif.frames.size(), 3u);
  const std::string folder = output + "/" + base + "/";
  const QImage composite(QString::fromStdString(folder + fixture::StripBitmap(base, 3)));
  ASSERT_FALSE(composite.isNull()) << "no composite in " << folder;
  ASSERT_EQ(composite.size(), QSize(18, 4));
  const int cellLeft[] = {0, 6, 12};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const QImage frame(QString::fromStdString(folder + fixture::FrameBitmap(base, k)));
    const QImage expected =
        fixture::ExpectedFrame(gif.frames[static_cast<std::size_t>(k)], gif.globalPalette, 0xFFFFFF);
    EXPECT_EQ(Rgb32(frame), expected);
    EXPECT_EQ(Rgb32(composite.copy(cellLeft[k], 0, 6, 4)), expected);
  }
}

TEST_F(preview_loop, StandsStillDuringAnExportAndGoesOnAfterIt) {
  const fixture::GifSpec gif = AddGif(source_, "clip.gif", "a", 3);
  OpenSource(source_);

  bool exported = false;
  onPump_ = [&](const Shot& shot) {
    if (!exported && shot.picture == "a1") {
      exported = true;
      window_->Image4_Click();
      EXPECT_FALSE(window_->ExportRunning());
      ExpectExported(output_, "clip", gif);
      ASSERT_EQ(hooks_.shellRequests.size(), 1u);
      EXPECT_EQ(hooks_.shellRequests[0].verb, "open");
      EXPECT_TRUE(fs::equivalent(hooks_.shellRequests[0].file, output_ + "/clip"));
    }
  };
  EXPECT_TRUE(Stopped([&] {
    stopAfter_ = 14;
    Choose("clip.gif");
  }));

  ASSERT_TRUE(exported);
  int exportPumps = 0;
  for (const Shot& shot : shots_) {
    if (!shot.exportRunning) continue;
    ++exportPumps;
    EXPECT_EQ(Describe(shot), "a1 1 on") << "pump " << shot.pump;
  }
  EXPECT_GT(exportPumps, 0);
  const std::vector<std::string> expected = {"a0 1 on", "a1 1 on", "a1 2 on", "a2 2 off", "a2 1 on", "a1 1 on"};
  EXPECT_EQ(Timeline(shots_), expected);
  EXPECT_TRUE(hooks_.failures.empty());
}

TEST_F(preview_loop, TakesAFileChosenDuringAnExportAndAnimatesItAfterwards) {
  const fixture::GifSpec exportedGif = AddGif(source_, "clip.gif", "a", 3);
  AddGif(source_, "later.gif", "b", 3);
  OpenSource(source_);

  for (const bool previewRunning : {false, true}) {
    SCOPED_TRACE(previewRunning ? "while the preview runs" : "before any preview");
    shots_.clear();
    hooks_.shellRequests.clear();
    fs::remove_all(output_ + "/clip");
    bool exportStarted = false;
    int chosenAt = 0;
    onPump_ = [&](const Shot& shot) {
      if (!exportStarted && shot.picture == "a1") {
        exportStarted = true;
        window_->Image4_Click();
      } else if (chosenAt == 0 && shot.exportRunning) {
        chosenAt = shot.pump;
        Choose("later.gif");
        EXPECT_EQ(Describe(TakeShot()), "b0 0 on");
        EXPECT_EQ(window_->PreviewLoopRunning(), previewRunning);
      }
    };
    EXPECT_TRUE(Stopped([&] {
      stopAfter_ = previewRunning ? 10 : 8;
      if (previewRunning) {
        Choose("clip.gif");
      } else {
        // What a choice records, without the preview: the export is clicked first.
        ASSERT_TRUE(window_->filSource->SelectQuietly("clip.gif"));
        window_->PATTMP = window_->dirSource->Path();
        window_->Fi = source_ + "/clip.gif";
        exportStarted = true;
        window_->Image4_Click();
      }
    }));

    ASSERT_NE(chosenAt, 0);
    ExpectExported(output_, "clip", exportedGif);
    EXPECT_FALSE(fs::exists(output_ + "/later"));
    ASSERT_EQ(hooks_.shellRequests.size(), 1u);
    EXPECT_TRUE(fs::equivalent(hooks_.shellRequests[0].file, output_ + "/clip"));
    for (std::size_t i = static_cast<std::size_t>(chosenAt); i < shots_.size(); ++i) {
      if (shots_[i].exportRunning) {
        EXPECT_EQ(Describe(shots_[i]), "b0 0 on") << "pump " << shots_[i].pump;
      }
    }
    EXPECT_FALSE(shots_.back().exportRunning);
    EXPECT_EQ(Timeline(shots_, static_cast<std::size_t>(chosenAt)),
              (std::vector<std::string>{"b0 0 on", "b0 1 on", "b1 1 on"}));
    EXPECT_TRUE(hooks_.failures.empty());
  }
}

}  // namespace
