// The frame walk: cuts the chosen GIF at every frame start into one-frame
// scratch files and hands each to the measure, export or preview step.
#include <optional>

#include "Application.h"
#include "ByteRules.h"
#include "Errors.h"
#include "FileServices.h"
#include "Gif.h"
#include "ResumeNext.h"
#include "ScopeGuard.h"

namespace {

// Deletes the scratch file when the step that wrote it fails before deleting
// it: the step's own failure is the one reported, a failed delete is skipped.
auto DeletedOnFailure(const std::string& path) {
  return platform::OnScopeExit([path] { platform::ResumeNext([&path] { platform::DeleteFile(path); }); });
}

}  // namespace

std::string Gif::FrameDescription(const std::string& gifPath, std::int32_t frameIndex) {
  return "la vue " + std::to_string(frameIndex) + " du fichier " + platform::Quoted(gifPath);
}

std::string Gif::ScratchPath() const { return frames::JoinPath(platform::ScratchFolder(), "tmp.gif"); }

void Gif::WalkGifFrames(const std::string& GifPath, bool IsMeasurePass, const std::string& DestFolder, bool IsPreview,
                        const std::int32_t& PreviewIndex, std::string& GifFileName) {
  FileBuffer.Contents = std::make_shared<const std::string>(platform::ReadWholeFile(GifPath));
  // The walk keeps its own hold on the bytes: an export run inside one of its
  // event pumps reads the file into FileBuffer again.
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

  const frames::CutPlan plan = frames::PlanCuts(*contents);
  framesInWalk_ = static_cast<int>(plan.loopChunks.size()) + (plan.lastChunk ? 1 : 0);
  const std::uint64_t choiceAtStart = fileChoices_;
  const std::string scratchPath = ScratchPath();
  std::int32_t FrameIndex = 0;

  auto writeScratch = [&](frames::ByteRange chunk) {
    FileBuffer.Chunk = frames::ScratchBytes(*contents, plan.header, chunk);
    platform::WriteWholeFile(scratchPath, FileBuffer.Chunk);
    return std::string_view(*contents).substr(chunk.begin, chunk.size());
  };
  auto deleteScratch = [&](auto& onFailure) {
    onFailure.Dismiss();
    platform::DeleteFile(scratchPath);
  };

  for (std::size_t pass = 0;; ++pass) {
    const bool found = pass < plan.loopChunks.size();
    if (found) {
      const std::string_view chunk = writeScratch(plan.loopChunks[pass]);
      auto scratch = DeletedOnFailure(scratchPath);
      if (IsPreview) {
        if (FrameIndex == PreviewIndex) {
          PreviewShow(scratchPath);
          deleteScratch(scratch);
          return;
        }
      } else {
        HandleFrame(GifPath, scratchPath, chunk, IsMeasurePass, FrameIndex, GifFileName);
      }
      deleteScratch(scratch);
    }
    ++FrameIndex;
    platform::DoEvents();
    if (IsPreview && fileChoices_ != choiceAtStart) return;  // another file was chosen meanwhile
    if (!found) break;
  }

  if (plan.lastChunk) {
    const std::string_view chunk = writeScratch(*plan.lastChunk);
    auto scratch = DeletedOnFailure(scratchPath);
    if (IsPreview) {
      FinalPreviewShow(scratchPath);
      deleteScratch(scratch);
      return;
    }
    HandleFrame(GifPath, scratchPath, chunk, IsMeasurePass, FrameIndex - 1, GifFileName);
    deleteScratch(scratch);
  }

  if (IsMeasurePass) {
    platform::ChangeCurrentFolder(dirSource->Path());
  } else {
    ExportFinish(FrameIndex, GifFileName);
  }
}

void Gif::HandleFrame(const std::string& gifPath, const std::string& scratchPath, std::string_view chunk, bool IsMeasurePass,
                      std::int32_t FrameIndex, const std::string& baseName) {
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
  // Sizes are all the measure step needs: pixels are decoded when first drawn.
  picTmp[0]->SetPicture(platform::LoadPicture(scratchPath, /*decodeNow=*/false, FrameDescription(gifPath, FrameIndex)));
  if (IsMeasurePass) {
    MeasureStep();
  } else {
    ExportStep(FrameIndex, offset.left, offset.top, baseName);
  }
}
