#include "FileServices.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "Application.h"
#include "ByteRules.h"
#include "Errors.h"

namespace platform {

namespace {

// Owns a file descriptor and closes it on scope exit, so the throws below cannot leak it; -1 means
// nothing to close.
struct Descriptor {
  int fd = -1;
  ~Descriptor() { if (fd >= 0) ::close(fd); }
};

// Mount points are written with octal escapes for blanks and the like.
std::string UnescapeMountPoint(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string digits = text.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        // For "\040" the digits "040" are octal for 32, a blank; adding 3 here plus the loop's own
        // step passes over the whole four-character escape.
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool PathIsUnder(const std::string& path, const std::string& mountPoint) {
  if (mountPoint == "/") return !path.empty() && path.front() == '/';
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string WorkingFolder() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles and tries again; on another error the
    // root stands in.
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return NormalFolder(buffer.c_str());
}

struct DriveState {
  std::string currentDrive;
  std::map<std::string, std::string> currentFolders;
  DriveState() {
    const std::string cwd = WorkingFolder();
    currentDrive = DriveOf(cwd);
    currentFolders[currentDrive] = cwd;
  }
};

// Built on the first call, from the working folder the process has at that moment.
DriveState& Drive() {
  static DriveState state;
  return state;
}

void RemoveFolderTree(const std::string& folder) {
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

std::string MakeScratchFolder() {
  std::vector<std::string> bases;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') bases.push_back(runtime);
  bases.push_back(QDir::tempPath().toStdString());
  int lastError = ENOENT;
  for (const std::string& base : bases) {
    std::string pattern = frames::FolderWithSeparator(base) + "pellimo-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) return pattern;
    lastError = errno;
  }
  throw PlatformError::File("de créer le dossier de travail dans", bases.front(), lastError);
}

// Opens a file to be read whole, refusing what cannot be: folders, pipes,
// devices, files beyond the limit.
void OpenToReadWhole(const std::string& path, Descriptor& file, struct stat& info) {
  // Non-blocking, so that opening a named pipe never waits for a writer.
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.fd < 0) throw PlatformError::File("d'ouvrir le fichier", path, errno);
  if (::fstat(file.fd, &info) != 0) throw PlatformError::File("de lire le fichier", path, errno);
  if (S_ISDIR(info.st_mode)) throw PlatformError::File("de lire le fichier", path, EISDIR);
  // Pipes and devices have no end to read up to.
  if (!S_ISREG(info.st_mode)) {
    throw PlatformError::File("de lire le fichier", path, "ce n'est pas un fichier ordinaire");
  }
  if (info.st_size > kMaxReadBytes) {
    throw PlatformError::File("de lire le fichier", path,
                              "il est trop grand (" + std::to_string(info.st_size) + " octets ; la limite est de " +
                                  std::to_string(kMaxReadBytes >> 30) + " Gio)");
  }
}

void ReadOpenFile(const std::string& path, const Descriptor& file, const struct stat& info, std::string& bytes) {
  // Straight into the bytes, up to the size that the file has now; then on to its end, should it have grown.
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  auto readInto = [&](char* at, std::size_t room) {
    for (;;) {
      const ssize_t got = ::read(file.fd, at, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw PlatformError::File("de lire le fichier", path, errno);
    }
  };
  while (filled < bytes.size()) {
    const std::size_t got = readInto(bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  if (filled < static_cast<std::size_t>(info.st_size)) return;
  char buffer[1 << 16];
  while (const std::size_t got = readInto(buffer, sizeof buffer)) {
    if (bytes.size() + got > static_cast<std::size_t>(kMaxReadBytes)) {
      throw PlatformError::File("de lire le fichier", path,
                                "il est trop grand (la limite est de " + std::to_string(kMaxReadBytes >> 30) + " Gio)");
    }
    bytes.append(buffer, got);
  }
}

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  Descriptor file;
  struct stat info {};
  OpenToReadWhole(path, file, info);
  std::string bytes;
  ReadOpenFile(path, file, info, bytes);
  return bytes;
}

std::optional<FileStamp> ReadWholeFileUnlessKnown(const std::string& path, std::string& bytes,
                                                  const std::optional<FileStamp>& known) {
  Descriptor file;
  struct stat info {};
  OpenToReadWhole(path, file, info);
  const FileStamp stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::int64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
  if (known && *known == stamp) return known;
  timespec readStart{};
  ::clock_gettime(CLOCK_REALTIME, &readStart);
  ReadOpenFile(path, file, info, bytes);
  // File times may be as coarse as two seconds (FAT); a change made after
  // this read then still shows in them when the read began three seconds
  // after the last change or later.
  constexpr std::int64_t kSettled = std::int64_t{3} * 1'000'000'000;
  if (Nanoseconds(readStart) - stamp.changed < kSettled || bytes.size() != static_cast<std::size_t>(stamp.size)) {
    return std::nullopt;
  }
  return stamp;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  Descriptor file;
  file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) throw PlatformError::File("de créer le fichier", path, errno);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t put = ::write(file.fd, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw PlatformError::File("d'écrire le fichier", path, errno);
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) throw PlatformError::File("d'écrire le fichier", path, errno);
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) throw PlatformError::File("de supprimer le fichier", path, errno);
}

void CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) throw PlatformError::File("de créer le dossier", path, errno);
}

// Does not follow a symbolic link, so a link whose target is gone still counts as an entry;
// FolderExists follows links.
bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string ExistingFolder(const std::string& path) {
  const std::string folder = NormalFolder(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) throw PlatformError::File("d'ouvrir le dossier", folder, errno);
  if (!S_ISDIR(info.st_mode)) throw PlatformError::File("d'ouvrir le dossier", folder, ENOTDIR);
  return folder;
}

std::string ListableFolder(const std::string& path) {
  const std::string folder = ExistingFolder(path);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) throw PlatformError::File("de lire le dossier", folder, errno);
  ::closedir(dir);
  return folder;
}

// Relative paths are resolved against the process's working folder. Steps such as ".." are removed
// from the text alone, without looking up symbolic links.
std::string NormalFolder(const std::string& path) {
  QString clean = QDir::cleanPath(QDir(QString::fromStdString(path)).absolutePath());
  if (clean.isEmpty()) clean = "/";
  return clean.toStdString();
}

// Kernel and system file systems are no place for the user's files.
static bool IsUserVolume(const std::string& point, const std::string& type) {
  static const char* const kSystemTypes[] = {
      "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore", "debugfs", "tracefs",
      "mqueue", "hugetlbfs", "configfs", "fusectl", "bpf", "binfmt_misc", "autofs", "efivarfs", "rpc_pipefs", "nsfs"};
  for (const char* system : kSystemTypes) {
    if (type == system) return false;
  }
  // Catches by place what the type list lets through, such as a tmpfs under /run, while a tmpfs on
  // /tmp stays a user volume.
  for (const char* prefix : {"/proc", "/sys", "/dev", "/run"}) {
    if (PathIsUnder(point, prefix)) return false;
  }
  return !point.empty() && point.front() == '/';
}

// Root comes first and is present even if the mount table cannot be read; a point mounted more
// than once is listed once.
std::vector<std::string> Drives() {
  std::vector<std::string> drives{"/"};
  std::ifstream mounts("/proc/self/mounts");
  std::string device, mountPoint, type, rest;
  while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
    const std::string point = UnescapeMountPoint(mountPoint);
    bool known = false;
    for (const std::string& drive : drives) known = known || drive == point;
    if (!known && IsUserVolume(point, type)) drives.push_back(point);
  }
  return drives;
}

std::string DriveHolding(const std::string& path, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    if (!drive.empty() && drive.size() > best.size() && PathIsUnder(path, drive)) best = drive;
  }
  return best;
}

std::string DriveOf(const std::string& path) { return DriveHolding(NormalFolder(path), Drives()); }

std::string CurrentDrive() { return Drive().currentDrive; }

// A drive with no folder recorded yet answers with its own mount point.
std::string CurrentFolderOfDrive(const std::string& drive) {
  const auto found = Drive().currentFolders.find(drive);
  return found == Drive().currentFolders.end() ? drive : found->second;
}

void ChangeCurrentFolder(const std::string& folder) {
  const std::string target = ExistingFolder(folder);
  DriveState& state = Drive();
  const std::string drive = DriveOf(target);
  if (drive == state.currentDrive && ::chdir(target.c_str()) != 0) {
    throw PlatformError::File("d'ouvrir le dossier", target, errno);
  }
  state.currentFolders[drive] = target;
}

std::string ScratchFolder() {
  // Runs once, so later calls return the same folder; if creation throws, nothing is kept and the
  // next call tries again. The clean-up captures its own copy of the path.
  static const std::string folder = [] {
    std::string made = MakeScratchFolder();
    AtProgramEnd([made] { RemoveFolderTree(made); });
    return made;
  }();
  return folder;
}

}  // namespace platform
