// Start-up: the Load handler brings the window from its design into its
// working state, step by step; a failing step is skipped.
#include <QIcon>
#include <QImage>

#include "Application.h"
#include "Gif.h"
#include "Help.h"
#include "ResumeNext.h"
#include "Settings.h"

using platform::ResumeNext;

namespace {

// The program's icon, as the about panel's controls take it for their cursor.
QImage IconPicture(const QWidget& window) { return window.windowIcon().pixmap(32, 32).toImage(); }

// The source folder ("DIR") or drive ("DR") that the store holds; the
// program's folder when it holds none.
std::string StoredSetting(const std::string& key) {
  return platform::GetSetting(platform::ExecutableName(), "Data", key, platform::ProgramFolder());
}

}  // namespace

void Gif::Form_Load() {
  const QImage icon = IconPicture(*this);  // the cursor of the eight about-panel controls
  ResumeNext([&] { SetBackgroundPicture(Picture1->GetPicture()); });
  ResumeNext([&] { Image5->SetPicture(Image2->GetPicture()); });
  ResumeNext([&] { Image7->SetPicture(Image3->GetPicture()); });
  ResumeNext([&] { Image8->SetPicture(Ferme->GetPicture()); });
  ResumeNext([&] { platform::SetHelpFile(platform::HelpFileName(platform::ProgramFolder())); });
  ResumeNext([&] { Label7->SetMouseIcon(icon); });
  ResumeNext([&] { Label8->SetMouseIcon(icon); });
  ResumeNext([&] { Label9->SetMouseIcon(icon); });
  ResumeNext([&] { Label10->SetMouseIcon(icon); });
  ResumeNext([&] { Label11->SetMouseIcon(icon); });
  ResumeNext([&] { Image6->SetMouseIcon(icon); });
  ResumeNext([&] { Image7->SetMouseIcon(icon); });
  ResumeNext([&] { Image8->SetMouseIcon(icon); });
  ResumeNext([&] { platform::DoEvents(); });
  ResumeNext([&] { ShapeWindow(); });
  // The folder, the drive and the folder again: the drive list's Change moves
  // the folder list and rewrites "DIR" before "DR", so the folder is read anew.
  ResumeNext([&] { dirSource->SetPath(StoredSetting("DIR")); });
  ResumeNext([&] { drvSource->SetDrive(StoredSetting("DR")); });
  ResumeNext([&] { dirSource->SetPath(StoredSetting("DIR")); });
  ResumeNext([&] { dirDest->SetPath(platform::ProgramFolder()); });
  ResumeNext([&] { FraCoul->SetLeft(12); });
  ResumeNext([&] { Frame4->SetLeft(18); });
}
