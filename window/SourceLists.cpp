// The source lists: the drive list moves the folder list, the folder list
// moves the file list and the current folder, and each remembers its choice
// at once. The hidden destination lists follow the same way.
#include "Application.h"
#include "FileServices.h"
#include "Gif.h"
#include "ResumeNext.h"
#include "Settings.h"

using platform::ResumeNext;

namespace {

void Remember(const std::string& key, const std::string& value) {
  platform::SaveSetting(platform::ExecutableName(), "Data", key, value);
}

}  // namespace

void Gif::dirSource_Change() {
  ResumeNext([&] { filSource->SetPath(dirSource->Path()); });
  ResumeNext([&] { platform::ChangeCurrentFolder(filSource->Path()); });
  ResumeNext([&] { Remember("DIR", dirSource->Path()); });
}

void Gif::drvSource_Change() {
  ResumeNext([&] { dirSource->SetPath(drvSource->Drive()); });
  ResumeNext([&] { Remember("DR", drvSource->Drive()); });
}

void Gif::drvDest_Change() {
  ResumeNext([&] { dirDest->SetPath(drvDest->Drive()); });
}
