// The animated preview: choosing a file shows its first picture, then an
// endless loop shows its frames from the second to the last, a tenth of a
// second apart, pumping events between steps so the window stays usable.
#include <chrono>
#include <thread>

#include "Application.h"
#include "ByteRules.h"
#include "Geometry.h"
#include "Gif.h"
#include "ResumeNext.h"
#include "ScopeGuard.h"

using platform::ResumeNext;

void Gif::filSource_Click() {
  ++fileChoices_;  // a preview walk under way ends after its next event pump
  ResumeNext([&] { PATTMP = dirSource->Path(); });
  ResumeNext([&] { Image1->ClearPicture(); });
  ResumeNext([&] { imgTmp->SetStretch(false); });
  ResumeNext([&] { Label6->SetVisible(false); });
  ResumeNext([&] { PreviewFrame = 0; });
  ResumeNext([&] { btnSuiv->SetEnabled(true); });
  ResumeNext([&] { imgTmp->ClearPicture(); });
  ResumeNext([&] { Fi = frames::JoinPath(PATTMP, filSource->FileName()); });
  ResumeNext([&] { imgTmp->SetPicture(platform::LoadPicture(Fi)); });
  ResumeNext([&] { FitPreviewImage(); });
  ResumeNext([&] { EnterPreviewLoop(); });
}

// At most one loop exists: a choice made while it runs hands it the new
// file; a choice made during an export starts the loop when the export ends.
void Gif::EnterPreviewLoop() {
  if (previewLoopRunning_) return;
  if (exportRunning_) {
    previewWaitsForExport_ = true;
    return;
  }
  previewLoopRunning_ = true;
  const auto lowered = platform::OnScopeExit([this] { previewLoopRunning_ = false; });
  AnimatePreview();
}

void Gif::AnimatePreview() {
  for (;;) {
    if (btnSuiv->Enabled()) {
      btnSuiv_Click();
      platform::DoEvents();
      WaitSeconds(0.1f);
    } else {
      PreviewFrame = 0;
      btnSuiv->SetEnabled(true);
    }
  }
}

// Sleeps rather than polls: no event is handled during the wait, and the
// processor is free for the rest of the system.
void Gif::WaitSeconds(float seconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto wanted = std::chrono::duration<double>(seconds);
  std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(wanted));
  while (Clock::now() - start <= wanted) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void Gif::btnSuiv_Click() {
  if (filSource->FileName().empty()) return;
  PreviewFrame = PreviewFrame + 1;
  const std::string path = Fi;
  const std::string destFolder = frames::FolderWithSeparator(dirDest->Path());
  std::string noFileName;
  WalkGifFrames(path, true, destFolder, true, PreviewFrame, noFileName);
}

void Gif::PreviewShow(const std::string& scratchPath) {
  imgTmp->ClearPicture();
  imgTmp->SetStretch(false);
  imgTmp->SetPicture(platform::DecodeGifPicture(FileBuffer.Chunk, platform::PictureName(scratchPath)));
  FitPreviewImage();
  btnSuiv->SetEnabled(true);
}

void Gif::FinalPreviewShow(const std::string& scratchPath) {
  imgTmp->SetPicture(platform::DecodeGifPicture(FileBuffer.Chunk, platform::PictureName(scratchPath)));
  FitPreviewImage();
  btnSuiv->SetEnabled(false);
}

void Gif::FitPreviewImage() {
  const frames::PreviewBox box =
      frames::FitPreviewBox({imgTmp->Left(), imgTmp->Top(), imgTmp->Width(), imgTmp->Height(), imgTmp->Stretch()});
  imgTmp->SetStretch(box.stretch);
  imgTmp->Move(box.left, box.top, box.width, box.height);
}
