// The export walk's frames, decoded, drawn over the background and written
// as bitmaps on other threads, ahead of the walk, which takes them in its
// own order. Nothing of this shows: a bitmap stands under its name only
// when the walk commits it, and a frame whose work failed ahead is done
// again by the walk itself, with everything ahead of it dropped first, so
// that it fails (or not) just as the walk in order would.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "BitmapFile.h"
#include "ByteRules.h"
#include "Picture.h"
#include "WorkPool.h"

class FramesAhead {
 public:
  struct Frame {
    platform::Picture picture;  // as the walk's loader gives it, its pixels decoded
    QImage drawn;               // the picture over the background, as the frame canvas draws it
    platform::PendingBitmap bitmap;
  };

  struct Work {
    std::shared_ptr<const std::string> contents;  // the bytes that the walk cuts
    frames::CutPlan plan;
    QRgb background = 0;                          // the frame canvas's background colour
    std::int64_t largestFramePixels = 0;          // bounds the work in flight
    std::function<std::string(int)> description;  // how messages name frame k
    std::function<std::string(int)> bitmapPath;   // frame k's bitmap
  };

  explicit FramesAhead(Work work);
  // Waits for the work under way; bitmaps not committed are removed.
  ~FramesAhead();
  FramesAhead(const FramesAhead&) = delete;
  FramesAhead& operator=(const FramesAhead&) = delete;

  // Frame k, the frames being taken in order from 0. Empty when its work
  // failed: then nothing is ahead any more, and the walk does frame k itself.
  std::optional<Frame> Take(int k);
  // Puts frame k's bitmap under its name. When that fails, drops what is
  // ahead and saves the bitmap again, which throws as the walk in order would.
  void Commit(int k, Frame& frame);

 private:
  struct Slot {
    bool done = false;
    std::optional<Frame> frame;
  };

  int FrameCount() const;
  std::string ScratchBytes(int k) const;
  Frame Prepare(int k) const;
  void DropAheadOf(int k);

  const Work work_;
  const int inFlight_;  // frames posted and not yet taken, at most
  std::mutex mutex_;
  std::condition_variable done_;
  std::map<int, Slot> slots_;  // frames posted and not yet taken
  int nextToPost_ = 0;
  platform::WorkPool pool_;  // last: its threads end before the slots go
};
