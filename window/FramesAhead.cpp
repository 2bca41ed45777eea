#include "FramesAhead.h"

#include <algorithm>
#include <malloc.h>

namespace {

// Pixels in flight: the decoded frame (a byte a pixel) and the drawn one (four).
constexpr std::int64_t kBytesInFlight = std::int64_t{16} << 20;

int InFlight(std::int64_t largestFramePixels, int threads) {
  const std::int64_t perFrame = std::max<std::int64_t>(1, largestFramePixels * 5);
  return static_cast<int>(std::clamp<std::int64_t>(kBytesInFlight / perFrame, 1, 2 * threads));
}

}  // namespace

FramesAhead::FramesAhead(Work work)
    : work_(std::move(work)),
      inFlight_(InFlight(work_.largestFramePixels, platform::WorkPool::ThreadsForThisMachine())),
      pool_(platform::WorkPool::ThreadsForThisMachine()) {
  platform::RemoveBitmapsInProgressAtProgramEnd();
}

FramesAhead::~FramesAhead() = default;

int FramesAhead::FrameCount() const {
  return static_cast<int>(work_.plan.loopChunks.size()) + (work_.plan.lastChunk ? 1 : 0);
}

std::string FramesAhead::ScratchBytes(int k) const {
  const std::size_t loop = work_.plan.loopChunks.size();
  const frames::ByteRange chunk =
      static_cast<std::size_t>(k) < loop ? work_.plan.loopChunks[static_cast<std::size_t>(k)] : *work_.plan.lastChunk;
  return frames::ScratchBytes(*work_.contents, work_.plan.header, chunk);
}

FramesAhead::Frame FramesAhead::Prepare(int k) const {
  Frame frame;
  frame.picture = platform::DecodeGifPicture(ScratchBytes(k), work_.description(k), /*decodeNow=*/false);
  frame.drawn = frame.picture.DrawnOver(work_.background);
  frame.bitmap = platform::PendingBitmap::Write(frame.drawn, work_.bitmapPath(k));
  return frame;
}

std::optional<FramesAhead::Frame> FramesAhead::Take(int k) {
  std::unique_lock lock(mutex_);
  for (; nextToPost_ < FrameCount() && nextToPost_ < k + inFlight_; ++nextToPost_) {
    slots_[nextToPost_];
    pool_.Post([this, frame = nextToPost_] {
      std::optional<Frame> prepared;
      // Whatever fails here is done again, in order, by the walk.
      try {
        prepared = Prepare(frame);
      } catch (...) {
      }
      std::lock_guard done(mutex_);
      const auto slot = slots_.find(frame);
      if (slot == slots_.end()) return;  // dropped meanwhile
      slot->second.frame = std::move(prepared);
      slot->second.done = true;
      done_.notify_all();
    });
  }
  done_.wait(lock, [&] { return slots_.at(k).done; });
  std::optional<Frame> frame = std::move(slots_.at(k).frame);
  slots_.erase(k);
  lock.unlock();
  if (!frame) DropAheadOf(k);
  // The work is over: the memory that the threads freed goes back to the
  // system before the composite, the largest of all, is saved.
  if (k == FrameCount() - 1) ::malloc_trim(0);
  return frame;
}

void FramesAhead::Commit(int k, Frame& frame) {
  try {
    frame.bitmap.Commit();
    return;
  } catch (const std::exception&) {
    // Done again below with nothing ahead, as the walk in order would do it.
  }
  DropAheadOf(k);
  platform::SaveBitmap(frame.drawn, work_.bitmapPath(k));
}

void FramesAhead::DropAheadOf(int k) {
  pool_.DropPendingAndWait();
  std::map<int, Slot> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(slots_);
    nextToPost_ = k + 1;
  }
}
