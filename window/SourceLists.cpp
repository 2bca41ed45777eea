// The source lists: the folder list moves the file list and the current folder.
#include "FileServices.h"
#include "Gif.h"
#include "ResumeNext.h"

using platform::ResumeNext;

void Gif::dirSource_Change() {
  ResumeNext([&] { filSource->SetPath(dirSource->Path()); });
  ResumeNext([&] { platform::ChangeCurrentFolder(filSource->Path()); });
}
