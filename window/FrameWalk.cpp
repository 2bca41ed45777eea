// The frame walk: cuts the chosen GIF at every frame start into one-frame
// scratch files and hands each to the measure, export or preview step.
//
// The scratch file's bytes go to the picture loader from memory: the file
// would lie in the program's private folder, where nothing else sees it, so
// writing it, reading it back and deleting it again changes nothing that
// anyone can observe. Its name still names the picture in messages.
#include <optional>

#include "Application.h"
#include "ByteRules.h"
#include "Errors.h"
#include "FileServices.h"
#include "FramesAhead.h"
#include "Gif.h"
#include "ScopeGuard.h"

std::string Gif::FrameDescription(const std::string& gifPath, std::int32_t frameIndex) {
  return "la vue " + std::to_string(frameIndex) + " du fichier " + platform::Quoted(gifPath);
}

std::string Gif::ScratchPath() const { return frames::JoinPath(platform::ScratchFolder(), "tmp.gif"); }

void Gif::WalkGifFrames(const std::string& GifPath, bool IsMeasurePass, const std::string& DestFolder, bool IsPreview,
                        const std::int32_t& PreviewIndex, std::string& GifFileName) {
  // The walk keeps its own hold on the bytes: an export run inside one of its
  // event pumps reads the file into FileBuffer again, into storage of its
  // own. Once no walk holds them, the next walk reads into the same storage.
  // A file whose status shows that it has not changed since the last walk
  // read it into that storage is opened and checked, not read and cut again.
  if (!FileBuffer.Contents || FileBuffer.Contents.use_count() > 1) {
    FileBuffer.Contents = std::make_shared<std::string>();
    contentsStamp_.reset();
  }
  const std::optional<platform::FileStamp> known = std::exchange(contentsStamp_, std::nullopt);
  contentsStamp_ = platform::ReadWholeFileUnlessKnown(GifPath, *FileBuffer.Contents, known);
  if (!known || contentsStamp_ != known) contentsPlan_.reset();
  const std::shared_ptr<const std::string> contents = FileBuffer.Contents;

  if (!GifFileName.empty()) {
    std::optional<std::string> baseName = frames::CutBaseName(GifFileName);
    if (!baseName) throw platform::PlatformError::Invalid("Le nom de fichier", GifFileName, "est trop court");
    GifFileName = std::move(*baseName);
  }
  if (!IsPreview) {
    platform::ChangeCurrentFolder(PATTMP);
    if (IsMeasurePass) {
      Fi4 = DestFolder + GifFileName;
      if (!platform::EntryExists(Fi4)) platform::CreateFolder(Fi4);
    }
  }
  picGif[0]->ClearPicture();
  picGif[0]->SetWidth(0);

  if (!contentsPlan_) contentsPlan_ = frames::PlanCuts(*contents);
  const frames::CutPlan plan = *contentsPlan_;
  framesInWalk_ = static_cast<int>(plan.loopChunks.size()) + (plan.lastChunk ? 1 : 0);
  const std::uint64_t choiceAtStart = fileChoices_;
  // Made on first use: a walk fails here, as it would on writing the file, when there is no place for it.
  const std::string scratchPath = ScratchPath();
  std::int32_t FrameIndex = 0;

  // The export walk's frames are prepared ahead on other threads.
  std::optional<FramesAhead> ahead;
  if (!IsPreview && !IsMeasurePass && framesInWalk_ > 0) {
    ahead.emplace(FramesAhead::Work{
        contents, plan, picTmp[0]->GetCanvas().BackColor(), std::int64_t{MaxFrameWidth} * MaxFrameHeight,
        [GifPath](int k) { return FrameDescription(GifPath, k); },
        [folder = Fi4, GifFileName](int k) { return frames::FrameBitmapPath(folder, GifFileName, k); }});
  }
  framesAhead_ = ahead ? &*ahead : nullptr;
  const auto noMoreAhead = platform::OnScopeExit([this] { framesAhead_ = nullptr; });

  auto cutScratch = [&](frames::ByteRange chunk) {
    FileBuffer.Chunk = frames::ScratchBytes(*contents, plan.header, chunk);
    return std::string_view(*contents).substr(chunk.begin, chunk.size());
  };

  for (std::size_t pass = 0;; ++pass) {
    const bool found = pass < plan.loopChunks.size();
    if (found) {
      if (IsPreview) {
        // A frame that the preview passes over is neither loaded nor looked at.
        if (FrameIndex == PreviewIndex) {
          cutScratch(plan.loopChunks[pass]);
          PreviewShow(scratchPath);
          return;
        }
      } else {
        const std::string_view chunk = cutScratch(plan.loopChunks[pass]);
        HandleFrame(GifPath, chunk, IsMeasurePass, FrameIndex, GifFileName);
      }
    }
    ++FrameIndex;
    platform::DoEvents();
    if (IsPreview && fileChoices_ != choiceAtStart) return;  // another file was chosen meanwhile
    if (!found) break;
  }

  if (plan.lastChunk) {
    const std::string_view chunk = cutScratch(*plan.lastChunk);
    if (IsPreview) {
      FinalPreviewShow(scratchPath);
      return;
    }
    HandleFrame(GifPath, chunk, IsMeasurePass, FrameIndex - 1, GifFileName);
  }

  if (IsMeasurePass) {
    platform::ChangeCurrentFolder(dirSource->Path());
  } else {
    ExportFinish(FrameIndex, GifFileName);
  }
}

void Gif::HandleFrame(const std::string& gifPath, std::string_view chunk, bool IsMeasurePass, std::int32_t FrameIndex,
                      const std::string& baseName) {
  frames::FrameOffset offset;
  if (FrameIndex > 0) {
    const std::optional<frames::FrameOffset> read = frames::ReadFrameOffset(chunk);
    if (!read) {
      throw platform::PlatformError::Cannot(
          "de lire", FrameDescription(gifPath, FrameIndex),
          "elle est trop courte pour donner sa position (" + std::to_string(chunk.size()) + " octets)");
    }
    offset = *read;
  }
  picTmp[0]->ClearPicture();
  if (IsMeasurePass) {
    // Sizes are all the measure step needs: pixels are decoded when first drawn.
    picTmp[0]->SetPicture(
        platform::DecodeGifPicture(FileBuffer.Chunk, FrameDescription(gifPath, FrameIndex), /*decodeNow=*/false));
    MeasureStep();
    return;
  }
  std::optional<FramesAhead::Frame> ready = framesAhead_->Take(FrameIndex);
  // A frame whose work failed ahead is loaded here, in order, and fails as it would.
  picTmp[0]->SetPicture(
      ready ? ready->picture
            : platform::DecodeGifPicture(FileBuffer.Chunk, FrameDescription(gifPath, FrameIndex), false));
  ExportStep(FrameIndex, offset.left, offset.top, baseName, ready ? &*ready : nullptr);
}
