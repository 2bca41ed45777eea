// The one window of the program: its controls, its fields and its handlers.
// The splitter's operations are implemented in frames/, the rest here.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Controls.h"

class Gif : public QWidget {
 public:
  Gif();
  ~Gif() override;

  // Fields of the splitter.
  std::string PATTMP;  // the source folder at the last file choice
  std::string Fi;      // full path of the chosen file
  std::string Fi4;     // output folder of the last export
  std::int32_t MaxFrameWidth = 0;
  std::int32_t MaxFrameHeight = 0;
  std::int32_t PreviewFrame = 0;
  struct {
    std::shared_ptr<const std::string> Contents;  // the whole GIF file
    std::string Chunk;                            // the current scratch file's bytes
  } FileBuffer;

  // Controls, named as the design names them.
  platform::Frame* Frame1 = nullptr;
  platform::Frame* Frame2 = nullptr;
  platform::Frame* Frame3 = nullptr;
  platform::FileList* filSource = nullptr;
  platform::FolderList* dirSource = nullptr;
  platform::FolderList* dirDest = nullptr;
  platform::CommandButton* btnSuiv = nullptr;
  platform::ImageBox* Image4 = nullptr;
  platform::ImageBox* imgTmp = nullptr;
  platform::ImageBox* Image1 = nullptr;
  platform::Label* picCouleur = nullptr;
  platform::Label* Label6 = nullptr;
  platform::Label* LabTTT = nullptr;
  std::array<platform::PictureBox*, 1> picTmp{};
  std::array<platform::PictureBox*, 1> picGif{};

  platform::Control* ControlNamed(const std::string& name) const;

  // Handlers.
  void Form_Load();
  void Form_Unload();
  void dirSource_Change();
  void filSource_Click();
  void btnSuiv_Click();
  void Image4_Click();

  // Whether a preview loop or an export is under way.
  bool PreviewLoopRunning() const { return previewLoopRunning_; }
  bool ExportRunning() const { return exportRunning_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void WireHandlers();

  // The frame walk.
  void WalkGifFrames(const std::string& GifPath, bool IsMeasurePass, const std::string& DestFolder, bool IsPreview,
                     const std::int32_t& PreviewIndex, std::string& GifFileName);
  void HandleFrame(const std::string& gifPath, const std::string& scratchPath, std::string_view chunk, bool IsMeasurePass, std::int32_t FrameIndex,
                   const std::string& baseName);
  std::string ScratchPath() const;
  static std::string FrameDescription(const std::string& gifPath, std::int32_t frameIndex);

  // The export.
  void ExportChosenFile();
  void MeasureStep();
  void ExportStep(std::int32_t FrameIndex, std::int32_t FrameLeft, std::int32_t FrameTop, const std::string& baseName);
  void ExportFinish(std::int32_t FrameIndex, const std::string& baseName);
  void FitCompositeView();

  // The preview.
  void EnterPreviewLoop();
  void AnimatePreview();
  void WaitSeconds(float seconds);
  void PreviewShow(const std::string& scratchPath);
  void FinalPreviewShow(const std::string& scratchPath);
  void FitPreviewImage();

  std::map<std::string, platform::Control*> controls_;

  bool previewLoopRunning_ = false;
  bool exportRunning_ = false;
  bool previewWaitsForExport_ = false;
  std::uint64_t fileChoices_ = 0;
  int framesInWalk_ = 0;          // frames the running export walk will paint
  std::string compositeRefusal_;  // why the running export cannot build its composite
};
