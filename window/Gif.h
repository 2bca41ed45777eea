// The one window of the program: its controls, its fields and its handlers,
// each concern's handlers in a file of its own.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Controls.h"
#include "FileServices.h"
#include "FramesAhead.h"
#include "Picture.h"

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
    std::shared_ptr<std::string> Contents;  // the whole GIF file
    std::string Chunk;                      // the current scratch file's bytes
  } FileBuffer;

  // Controls, named as the design names them.
  platform::Frame* Frame1 = nullptr;
  platform::Frame* Frame2 = nullptr;
  platform::Frame* Frame3 = nullptr;
  platform::Frame* Frame4 = nullptr;
  platform::Frame* FraCoul = nullptr;
  platform::FileList* filSource = nullptr;
  platform::FolderList* dirSource = nullptr;
  platform::FolderList* dirDest = nullptr;
  platform::DriveList* drvSource = nullptr;
  platform::DriveList* drvDest = nullptr;
  platform::CommandButton* btnSuiv = nullptr;
  platform::ImageBox* Image1 = nullptr;
  platform::ImageBox* Image2 = nullptr;
  platform::ImageBox* Image3 = nullptr;
  platform::ImageBox* Image4 = nullptr;
  platform::ImageBox* Image5 = nullptr;
  platform::ImageBox* Image6 = nullptr;
  platform::ImageBox* Image7 = nullptr;
  platform::ImageBox* Image8 = nullptr;
  platform::ImageBox* Ferme = nullptr;
  platform::ImageBox* imgTmp = nullptr;
  platform::Label* picCouleur = nullptr;
  platform::Label* Label6 = nullptr;
  platform::Label* Label7 = nullptr;
  platform::Label* Label8 = nullptr;
  platform::Label* Label9 = nullptr;
  platform::Label* Label10 = nullptr;
  platform::Label* Label11 = nullptr;
  platform::Label* Label12 = nullptr;
  platform::Label* LabTTT = nullptr;
  platform::PictureBox* Picture1 = nullptr;
  platform::PictureBox* PicCoul = nullptr;
  platform::HScrollBar* HScroll1 = nullptr;
  platform::HScrollBar* HScroll2 = nullptr;
  platform::HScrollBar* HScroll3 = nullptr;
  platform::TextBox* Text2 = nullptr;
  platform::Shape* Shape2 = nullptr;
  platform::Shape* Shape3 = nullptr;
  platform::Shape* Shape4 = nullptr;
  platform::Shape* Shape5 = nullptr;
  platform::Shape* Shape6 = nullptr;
  std::array<platform::TextBox*, 3> Text1{};
  std::array<platform::Label*, 2> Label1{};
  std::array<platform::Label*, 8> Label5{};
  std::array<platform::Shape*, 5> Shape1{};
  std::array<platform::PictureBox*, 1> picTmp{};
  std::array<platform::PictureBox*, 1> picGif{};

  // Any control by its name; an array element as "Label5(3)". Null when none has that name.
  platform::Control* ControlNamed(const std::string& name) const;

  // The window's background picture, drawn unscaled from the top-left corner.
  const platform::Picture& BackgroundPicture() const { return backgroundPicture_; }
  void SetBackgroundPicture(platform::Picture picture);

  // Places the window in the middle of the screen.
  void CentreOnScreen();

  // Mouse events over the window's own surface, in pixels.
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void(int button, int shift, float x, float y)> MouseMove;

  // Handlers, each in the file of its concern.
  void Form_Load();                                              // Startup.cpp
  void Form_Unload();                                            // Gif.cpp
  void Ferme_Click();                                            // Gif.cpp
  void Form_MouseDown(int Button, int Shift, float X, float Y);  // Shape.cpp
  void dirSource_Change();                                       // SourceLists.cpp
  void filSource_Click();                                        // Preview.cpp
  void btnSuiv_Click();                                          // Preview.cpp
  void Image4_Click();                                           // Export.cpp

  // The source lists and the hidden destination lists (SourceLists.cpp).
  void drvSource_Change();
  void drvDest_Change();

  // The background colour panel (ColourPanel.cpp).
  void Image2_Click();
  void Image5_Click();
  void HScroll1_Change();
  void HScroll2_Change();
  void HScroll3_Change();

  // The hover highlights and the tip line (Hover.cpp).
  void Ferme_MouseMove(int Button, int Shift, float X, float Y);
  void Image2_MouseMove(int Button, int Shift, float X, float Y);
  void Image4_MouseMove(int Button, int Shift, float X, float Y);
  void Image3_MouseMove(int Button, int Shift, float X, float Y);
  void Image5_MouseMove(int Button, int Shift, float X, float Y);
  void Frame1_MouseMove(int Button, int Shift, float X, float Y);
  void dirSource_MouseMove(int Button, int Shift, float X, float Y);
  void filSource_MouseMove(int Button, int Shift, float X, float Y);
  void FraCoul_MouseMove(int Button, int Shift, float X, float Y);
  void Form_MouseMove(int Button, int Shift, float X, float Y);

  // The about panel, its links and the help (AboutPanel.cpp).
  void Image3_Click();
  void Frame4_DblClick();
  void Image8_Click();
  void Label10_Click();
  void Image7_Click();
  void Label11_Click();
  void Image6_Click();
  void Label9_Click();
  void Label8_Click();
  void Label7_Click();

  // Whether a preview loop or an export is under way.
  bool PreviewLoopRunning() const { return previewLoopRunning_; }
  bool ExportRunning() const { return exportRunning_; }

  // Gives the window the outline of the skin in Picture1.
  void ShapeWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // F1 opens the help (AboutPanel.cpp)

 private:
  void BuildControls();
  void WireHandlers();
  void BeginWindowDrag();

  // The frame walk (FrameWalk.cpp).
  void WalkGifFrames(const std::string& GifPath, bool IsMeasurePass, const std::string& DestFolder, bool IsPreview,
                     const std::int32_t& PreviewIndex, std::string& GifFileName);
  void HandleFrame(const std::string& gifPath, std::string_view chunk, bool IsMeasurePass, std::int32_t FrameIndex,
                   const std::string& baseName);
  std::string ScratchPath() const;
  static std::string FrameDescription(const std::string& gifPath, std::int32_t frameIndex);

  // The export (Export.cpp).
  void ExportChosenFile();
  void MeasureStep();
  void ExportStep(std::int32_t FrameIndex, std::int32_t FrameLeft, std::int32_t FrameTop, const std::string& baseName,
                  FramesAhead::Frame* ready);
  void ExportFinish(std::int32_t FrameIndex, const std::string& baseName);
  void FitCompositeView();

  // The preview (Preview.cpp).
  void EnterPreviewLoop();
  void AnimatePreview();
  void WaitSeconds(float seconds);
  void PreviewShow(const std::string& scratchPath);
  void FinalPreviewShow(const std::string& scratchPath);
  void FitPreviewImage();

  // The background colour panel (ColourPanel.cpp).
  void UpdateBackColour();

  // The tip line (Hover.cpp).
  void ShowTip(const QString& Tip);

  std::map<std::string, platform::Control*> controls_;
  platform::Picture backgroundPicture_;

  bool previewLoopRunning_ = false;
  bool exportRunning_ = false;
  bool previewWaitsForExport_ = false;
  std::uint64_t fileChoices_ = 0;
  int framesInWalk_ = 0;  // frames the running export walk will paint
  struct PixelSize {
    std::int64_t width = 0, height = 0;
  };
  std::optional<PixelSize> refusedComposite_;  // the composite's size that the running export refused

  // The walks' speed (FrameWalk.cpp, FramesAhead.cpp, Export.cpp).
  FramesAhead* framesAhead_ = nullptr;                // the running export walk's frames prepared ahead
  int bitmapsWritten_ = 0;                            // by the running export walk, not yet synced to the disk
  std::optional<platform::FileStamp> contentsStamp_;  // what FileBuffer.Contents holds, when its file's status tells
  std::optional<frames::CutPlan> contentsPlan_;       // how those bytes are cut
};
