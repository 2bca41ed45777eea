// BMP files as the program writes them: 24 bits a pixel, rows from the
// bottom up, each padded to 4 bytes, behind the same 54-byte header that Qt's
// BMP writer puts. A file is written under a temporary name beside its final
// one (or none at all, where the file system allows) and only then put under
// its final name, so that nothing half-written ever stands there.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

#include "Geometry.h"

namespace platform {

using frames::kBmpHeaderBytes;

// The file and info headers of a 24-bit image at the image's resolution.
std::array<char, kBmpHeaderBytes> BmpHeader(const QImage& image);
// Rows [firstRow, firstRow + rowCount) of the file (counted from the file's
// first row, the image's bottom one), each frames::BmpRowBytes long, into `out`.
// `image` is RGB32 or ARGB32: its alpha is dropped.
void EncodeBmpRows(const QImage& image, int firstRow, int rowCount, char* out);

// A bitmap written in full but not yet under its name. Destroying it
// uncommitted removes it again.
class PendingBitmap {
 public:
  PendingBitmap() = default;
  PendingBitmap(PendingBitmap&& other) noexcept;
  PendingBitmap& operator=(PendingBitmap&& other) noexcept;
  PendingBitmap(const PendingBitmap&) = delete;
  PendingBitmap& operator=(const PendingBitmap&) = delete;
  ~PendingBitmap();

  // Writes `image` for `path`. An existing file there keeps its place and
  // its permissions until Commit; a link there is followed. Throws
  // PlatformError ("Impossible d'enregistrer l'image « path » : …").
  static PendingBitmap Write(const QImage& image, const std::string& path);

  // Puts the file under its name, replacing what stood there.
  void Commit();

  bool IsEmpty() const { return fd_ < 0 && temporaryName_.empty(); }

 private:
  [[noreturn]] void Fail(int errorNumber);
  void Discard() noexcept;

  std::string path_;           // as given, for messages
  std::string target_;         // where the file goes, links followed
  std::string temporaryName_;  // the file's name until Commit; empty while it has none
  int fd_ = -1;                // open until Commit
};

// Has the program's end remove the bitmaps that other threads are writing
// under temporary names (where the file system keeps no nameless files).
// Call it from the window's thread before handing bitmaps to other threads.
void RemoveBitmapsInProgressAtProgramEnd();

// Makes everything written so far to the file system that holds `folder`
// durable, with one sync of that file system. Throws PlatformError.
void SyncFileSystemOf(const std::string& folder);

// Stands in for the sync when set (tests: a disk that fails to write back).
void SetFileSystemSyncHook(std::function<void(const std::string& folder)> hook);

}  // namespace platform
