// Files and folders as the program sees them.
//
// Paths are UTF-8 with "/" as separator. A drive is a mounted volume: the
// longest mount point that a path begins with ("/" always exists). Each drive
// has a current folder of its own; the current drive is the drive of the
// process's working folder at start and never changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files are read whole into memory, so a file larger than this is refused.
inline constexpr std::int64_t kMaxReadBytes = std::int64_t{1} << 30;  // 1 Gio
std::string ReadWholeFile(const std::string& path);

// What a file's status tells of its bytes. The same status, seen again,
// means the same bytes, provided that the read that took them began well
// after the file's last change: any later change gives it another time.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};
// As ReadWholeFile, but into `bytes`, reusing its storage; and when `known`
// is the stamp of the read that filled `bytes` and the file's status still
// matches it, the file is opened and checked but not read again. Returns the stamp to keep with
// `bytes`: empty when the file changed too recently for its status to tell.
std::optional<FileStamp> ReadWholeFileUnlessKnown(const std::string& path, std::string& bytes,
                                                  const std::optional<FileStamp>& known);
// Creates or replaces the file so that it holds exactly `bytes`.
void WriteWholeFile(const std::string& path, std::string_view bytes);
void DeleteFile(const std::string& path);
// Creates one folder level; its parent must exist.
void CreateFolder(const std::string& path);
// Whether any entry of that name exists: file, folder, link or other.
bool EntryExists(const std::string& path);
// The clean text of an existing folder; throws PlatformError naming it otherwise.
std::string ExistingFolder(const std::string& path);
// The same for a folder whose entries can be listed, as the lists show them.
std::string ListableFolder(const std::string& path);

// An absolute, clean folder text: no trailing "/" unless it is the root.
std::string NormalFolder(const std::string& path);

// Drives.
std::vector<std::string> Drives();               // mount points, "/" first
std::string DriveOf(const std::string& path);    // the mount point holding `path`
// The longest of `drives` that the absolute `path` begins with, as whole path
// steps; empty when none does.
std::string DriveHolding(const std::string& path, const std::vector<std::string>& drives);
std::string CurrentDrive();
// The folder last made current on `drive`; its mount point until one is.
std::string CurrentFolderOfDrive(const std::string& drive);
// Makes `folder` the current folder of its drive, and the process's working
// folder when that drive is the current drive.
void ChangeCurrentFolder(const std::string& folder);

// A private folder for the program's scratch files, made on first use
// (mode 0700, under $XDG_RUNTIME_DIR when set, else the system temporary
// folder) and removed when the program ends.
std::string ScratchFolder();

}  // namespace platform
