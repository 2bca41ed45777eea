// The export: a click on the export picture writes every frame as a bitmap
// and the composite strip of all frames side by side.
#include <QImage>

#include "Application.h"
#include "BitmapFile.h"
#include "ByteRules.h"
#include "Errors.h"
#include "Geometry.h"
#include "Gif.h"
#include "ResumeNext.h"
#include "ScopeGuard.h"
#include "Shell.h"

void Gif::Image4_Click() {
  if (exportRunning_) return;  // a click during an export starts no second one inside it
  if (!filSource->FileName().empty()) {
    exportRunning_ = true;
    const auto lowered = platform::OnScopeExit([this] { exportRunning_ = false; });
    platform::ReportFailures([this] { ExportChosenFile(); });
  }
  LabTTT->SetVisible(false);
  if (previewWaitsForExport_) {
    previewWaitsForExport_ = false;
    platform::ResumeNext([this] { EnterPreviewLoop(); });
  }
}

void Gif::ExportChosenFile() {
  MaxFrameHeight = 0;
  MaxFrameWidth = 0;
  picTmp[0]->SetBackColor(picCouleur->BackColor());
  picGif[0]->SetBackColor(picCouleur->BackColor());
  platform::SetScreenMousePointer(platform::kPointerHourglass);
  const std::string path = Fi;
  const std::string fileName = filSource->FileName();
  const std::int32_t noPreview = 0;
  refusedComposite_.reset();

  std::string pathCopy = path;
  std::string nameCopy = fileName;
  WalkGifFrames(pathCopy, true, frames::FolderWithSeparator(dirDest->Path()), false, noPreview, nameCopy);

  pathCopy = path;
  nameCopy = fileName;
  // Bitmaps go to the disk with one sync at the end (the export finish's);
  // those written before a failure are synced before it is reported.
  bitmapsWritten_ = 0;
  auto syncedOnFailure = platform::OnScopeExit([this] {
    if (bitmapsWritten_ > 0) platform::ResumeNext([this] { platform::SyncFileSystemOf(Fi4); });
  });
  WalkGifFrames(pathCopy, false, frames::FolderWithSeparator(dirDest->Path()), false, noPreview, nameCopy);
  syncedOnFailure.Dismiss();

  platform::ShellExecuteA(this, "open", Fi4, "", platform::ProgramFolder(), platform::kShowNormal);
  platform::SetScreenMousePointer(platform::kPointerDefault);
}

void Gif::MeasureStep() {
  const float width = picTmp[0]->Width();
  if (width > static_cast<float>(MaxFrameWidth)) MaxFrameWidth = static_cast<std::int32_t>(std::lround(width));
  const float height = picTmp[0]->Height();
  if (height > static_cast<float>(MaxFrameHeight)) MaxFrameHeight = static_cast<std::int32_t>(std::lround(height));
}

void Gif::ExportStep(std::int32_t FrameIndex, std::int32_t FrameLeft, std::int32_t FrameTop,
                     const std::string& baseName, FramesAhead::Frame* ready) {
  // A frame prepared ahead holds the canvas's drawn image and its bitmap, written but not yet under its name.
  const QImage frame = ready ? ready->drawn : picTmp[0]->Image();
  if (ready) {
    framesAhead_->Commit(FrameIndex, *ready);
  } else {
    platform::SaveBitmap(frame, frames::FrameBitmapPath(Fi4, baseName, FrameIndex));
  }
  ++bitmapsWritten_;
  if (refusedComposite_) return;

  platform::PictureBox& strip = *picGif[0];
  const std::int64_t width = std::int64_t{strip.InnerWidth()} + MaxFrameWidth;
  if (frames::BmpFileBytes(width, MaxFrameHeight) > frames::kMaxBitmapFileBytes ||
      width * MaxFrameHeight > platform::kMaxPicturePixels || width > platform::kMaxImageWidth) {
    refusedComposite_ = PixelSize{width, MaxFrameHeight};
    return;
  }
  strip.SetHeight(static_cast<float>(MaxFrameHeight));
  if (strip.InnerWidth() == 0) {
    // Room for the whole strip at once, so that growing it costs no copies.
    const std::int64_t full = std::int64_t{framesInWalk_} * MaxFrameWidth;
    if (full * MaxFrameHeight <= platform::kMaxPicturePixels) strip.GetCanvas().ReserveWidth(static_cast<int>(full));
  }
  strip.SetInnerWidth(static_cast<int>(width));
  strip.PaintPicture(frame, strip.InnerWidth() - MaxFrameWidth + FrameLeft, FrameTop);
}

void Gif::ExportFinish(std::int32_t FrameIndex, const std::string& baseName) {
  const std::string compositePath = frames::CompositeBitmapPath(Fi4, baseName, FrameIndex);
  const std::string described = "l'image composite " + platform::Quoted(compositePath);
  if (refusedComposite_) {
    throw platform::PlatformError::Cannot(
        "d'enregistrer", described,
        "elle serait trop grande (" + platform::SizeInPixels(refusedComposite_->width, refusedComposite_->height) +
            ") ; les vues ont été enregistrées");
  }
  if (picGif[0]->InnerWidth() == 0) {
    throw platform::PlatformError::Cannot("d'enregistrer", described, "le fichier ne contient aucune vue");
  }
  const QImage composite = picGif[0]->Image();
  platform::SaveBitmap(composite, compositePath);
  platform::SyncFileSystemOf(Fi4);
  platform::SetScreenMousePointer(platform::kPointerDefault);
  Image1->SetPicture(platform::Picture(composite));
  FitCompositeView();
}

void Gif::FitCompositeView() {
  const frames::CompositeView view = frames::FitCompositeViewBox(Image1->Width(), Image1->Height());
  Image1->SetHeight(view.height);
  Image1->SetWidth(view.width);
  if (view.showExtractLabel) Label6->SetVisible(true);
}
