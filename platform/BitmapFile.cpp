#include "BitmapFile.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Application.h"
#include "Errors.h"
#include "WorkPool.h"

namespace platform {

namespace {

void PutLittle(char* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// Writes about this much at a time.
constexpr std::int64_t kWriteBatchBytes = std::int64_t{512} << 10;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where writing `path` puts the file: through any chain of links, as Qt's
// safe save does; a chain that does not end leaves the name as it is.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 127; ++depth) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return current;
    target.resize(static_cast<std::size_t>(length));
    current = !target.empty() && target.front() == '/' ? target : FolderOf(current) + "/" + target;
  }
  return path;
}

// The temporary names of bitmaps being written, where the file system keeps
// no nameless files: the program's end removes them, since it may come in
// an event pump while other threads write bitmaps ahead.
struct NamedTemporaries {
  std::mutex mutex;
  std::set<std::string> names;
  bool ending = false;
};

NamedTemporaries& Temporaries() {
  static NamedTemporaries temporaries;
  return temporaries;
}

// A name beside `target` that nothing else is likely to bear.
std::string TemporaryNameFor(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = target + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Writes the image's rows in file order, a batch of rows at a time. A large
// image's batches are encoded on a few threads ahead of the writes. False,
// with errno set, when a write fails.
bool WriteRows(int fd, const QImage& image) {
  const std::int64_t rowBytes = frames::BmpRowBytes(image.width());
  const int batchRows = static_cast<int>(std::max<std::int64_t>(1, kWriteBatchBytes / rowBytes));
  const int batches = (image.height() + batchRows - 1) / batchRows;
  auto rowsOf = [&](int batch) { return std::min(batchRows, image.height() - batch * batchRows); };
  const std::size_t batchBytes = static_cast<std::size_t>(std::min(batchRows, image.height()) * rowBytes);

  const int helpers = WorkPool::OnPoolThread() ? 1 : std::min(WorkPool::ThreadsForThisMachine(), 4);
  if (batches < 8 || helpers < 2) {
    std::vector<char> batch(batchBytes);
    for (int b = 0; b < batches; ++b) {
      EncodeBmpRows(image, b * batchRows, rowsOf(b), batch.data());
      if (!WriteAll(fd, batch.data(), static_cast<std::size_t>(rowsOf(b) * rowBytes))) return false;
    }
    return true;
  }

  // A ring of buffers: batch b goes to slot b % ring, encoded at most `ring` batches ahead of the writes.
  struct Slot {
    std::vector<char> bytes;
    int batch = -1;  // the batch that the slot holds, once encoded
  };
  const int ring = 2 * helpers;
  std::vector<Slot> buffers(static_cast<std::size_t>(ring));
  std::mutex mutex;
  std::condition_variable encoded;
  WorkPool pool(helpers);
  auto post = [&](int b) {
    pool.Post([&, b] {
      Slot& slot = buffers[static_cast<std::size_t>(b % ring)];
      slot.bytes.resize(batchBytes);
      EncodeBmpRows(image, b * batchRows, rowsOf(b), slot.bytes.data());
      std::lock_guard lock(mutex);
      slot.batch = b;
      encoded.notify_all();
    });
  };
  for (int b = 0; b < std::min(ring, batches); ++b) post(b);
  for (int b = 0; b < batches; ++b) {
    Slot& slot = buffers[static_cast<std::size_t>(b % ring)];
    {
      std::unique_lock lock(mutex);
      encoded.wait(lock, [&] { return slot.batch == b; });
    }
    if (!WriteAll(fd, slot.bytes.data(), static_cast<std::size_t>(rowsOf(b) * rowBytes))) {
      const int error = errno;
      pool.DropPendingAndWait();
      errno = error;
      return false;
    }
    if (b + ring < batches) post(b + ring);
    // The write-back of a large file starts as it is written, not once it is whole.
    if (b % 16 == 15) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  return true;
}

}  // namespace

std::array<char, kBmpHeaderBytes> BmpHeader(const QImage& image) {
  const std::int64_t imageBytes = frames::BmpRowBytes(image.width()) * image.height();
  std::array<char, kBmpHeaderBytes> header{};
  header[0] = 'B';
  header[1] = 'M';
  PutLittle(&header[2], static_cast<std::uint32_t>(kBmpHeaderBytes + imageBytes), 4);
  PutLittle(&header[10], kBmpHeaderBytes, 4);  // where the pixels start: there is no colour table
  PutLittle(&header[14], 40, 4);               // the info header's size
  PutLittle(&header[18], static_cast<std::uint32_t>(image.width()), 4);
  PutLittle(&header[22], static_cast<std::uint32_t>(image.height()), 4);
  PutLittle(&header[26], 1, 2);   // planes
  PutLittle(&header[28], 24, 2);  // bits a pixel; compression 0, none
  PutLittle(&header[34], static_cast<std::uint32_t>(imageBytes), 4);
  // Qt's writer puts 72 dots an inch when the image has no resolution.
  PutLittle(&header[38], static_cast<std::uint32_t>(image.dotsPerMeterX() != 0 ? image.dotsPerMeterX() : 2834), 4);
  PutLittle(&header[42], static_cast<std::uint32_t>(image.dotsPerMeterY() != 0 ? image.dotsPerMeterY() : 2834), 4);
  return header;  // no colours used or important
}

void EncodeBmpRows(const QImage& image, int firstRow, int rowCount, char* out) {
  const int width = image.width();
  const std::int64_t rowBytes = frames::BmpRowBytes(width);
  for (int row = firstRow; row < firstRow + rowCount; ++row) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(image.height() - 1 - row));
    auto* to = reinterpret_cast<unsigned char*>(out);
    int x = 0;
    // Four pixels (blue, green, red, alpha in memory) give twelve bytes of blue, green, red.
    for (; x + 4 <= width; x += 4, to += 12) {
      const std::uint32_t p0 = from[x], p1 = from[x + 1], p2 = from[x + 2], p3 = from[x + 3];
      const std::uint64_t low =
          std::uint64_t{p0 & 0xFFFFFFu} | std::uint64_t{p1 & 0xFFFFFFu} << 24 | std::uint64_t{p2 & 0xFFFFu} << 48;
      const std::uint32_t high = ((p2 >> 16) & 0xFFu) | (p3 << 8);
      std::memcpy(to, &low, sizeof low);
      std::memcpy(to + sizeof low, &high, sizeof high);
    }
    for (; x < width; ++x, to += 3) {
      const std::uint32_t p = from[x];
      to[0] = static_cast<unsigned char>(p);
      to[1] = static_cast<unsigned char>(p >> 8);
      to[2] = static_cast<unsigned char>(p >> 16);
    }
    std::memset(to, 0, static_cast<std::size_t>(out + rowBytes - reinterpret_cast<char*>(to)));
    out += rowBytes;
  }
}

PendingBitmap::PendingBitmap(PendingBitmap&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporaryName_(std::exchange(other.temporaryName_, {})),
      fd_(std::exchange(other.fd_, -1)) {}

PendingBitmap& PendingBitmap::operator=(PendingBitmap&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temporaryName_ = std::exchange(other.temporaryName_, {});
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

PendingBitmap::~PendingBitmap() { Discard(); }

void PendingBitmap::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporaryName_.empty()) {
    ::unlink(temporaryName_.c_str());
    std::lock_guard lock(Temporaries().mutex);
    Temporaries().names.erase(temporaryName_);
  }
  temporaryName_.clear();
}

void PendingBitmap::Fail(int errorNumber) {
  Discard();
  throw PlatformError::Cannot("d'enregistrer", "l'image " + Quoted(path_), SystemErrorText(errorNumber));
}

PendingBitmap PendingBitmap::Write(const QImage& given, const std::string& path) {
  PendingBitmap file;
  file.path_ = path;
  const std::string what = "l'image " + Quoted(path);
  if (given.isNull()) throw PlatformError::Cannot("d'enregistrer", what, "l'image est vide");
  if (frames::BmpFileBytes(given.width(), given.height()) > frames::kMaxBitmapFileBytes) {
    throw PlatformError::Cannot("d'enregistrer", what, "elle est trop grande pour un fichier BMP");
  }
  const bool direct = given.format() == QImage::Format_RGB32 || given.format() == QImage::Format_ARGB32;
  const QImage image =
      direct ? given : given.convertToFormat(given.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) throw PlatformError::OutOfMemory(what);

  // A file that stands there already must be one that may be replaced.
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && ::access(path.c_str(), W_OK) != 0) file.Fail(errno);
  if (exists && S_ISDIR(existing.st_mode)) file.Fail(EISDIR);
  file.target_ = FollowLinks(path);

  // Readable by others only once it has the permissions of the file it replaces.
  const mode_t mode = exists ? 0600 : 0666;
  // A nameless file needs /proc to be given its name.
  static const bool canNameNamelessFiles = ::access("/proc/self/fd", X_OK) == 0;
  if (canNameNamelessFiles) file.fd_ = ::open(FolderOf(file.target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (!canNameNamelessFiles || (file.fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))) {
    // This file system keeps no nameless files: a named one, beside the final name.
    NamedTemporaries& temporaries = Temporaries();
    std::lock_guard lock(temporaries.mutex);
    if (temporaries.ending) file.Fail(EINTR);
    for (int attempt = 0; attempt < 100 && file.fd_ < 0; ++attempt) {
      std::string name = TemporaryNameFor(file.target_);
      file.fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (file.fd_ >= 0) {
        temporaries.names.insert(name);
        file.temporaryName_ = std::move(name);
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  if (file.fd_ < 0) file.Fail(errno);
  if (exists) ::fchmod(file.fd_, existing.st_mode & 0777);

  const std::array<char, kBmpHeaderBytes> header = BmpHeader(image);
  if (!WriteAll(file.fd_, header.data(), header.size())) file.Fail(errno);
  if (!WriteRows(file.fd_, image)) file.Fail(errno);
  // Starts the write-back now, so that the one sync at the end has little left to wait for.
  ::sync_file_range(file.fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  return file;
}

void PendingBitmap::Commit() {
  if (temporaryName_.empty()) {
    // A nameless file gets a name beside its final one first, as a named one would have.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100 && temporaryName_.empty(); ++attempt) {
      std::string name = TemporaryNameFor(target_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporaryName_ = std::move(name);
      } else if (errno != EEXIST) {
        Fail(errno);
      }
    }
    if (temporaryName_.empty()) Fail(EEXIST);
  }
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) Fail(errno);
  {
    std::lock_guard lock(Temporaries().mutex);
    Temporaries().names.erase(temporaryName_);
  }
  temporaryName_.clear();
}

void RemoveBitmapsInProgressAtProgramEnd() {
  static const bool registered = [] {
    AtProgramEnd([] {
      NamedTemporaries& temporaries = Temporaries();
      std::lock_guard lock(temporaries.mutex);
      temporaries.ending = true;
      for (const std::string& name : temporaries.names) ::unlink(name.c_str());
      temporaries.names.clear();
    });
    return true;
  }();
  (void)registered;
}

namespace {
std::function<void(const std::string&)>& SyncHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void SetFileSystemSyncHook(std::function<void(const std::string& folder)> hook) { SyncHook() = std::move(hook); }

void SyncFileSystemOf(const std::string& folder) {
  if (SyncHook()) {
    SyncHook()(folder);
    return;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw PlatformError::File("d'enregistrer sur le disque les images du dossier", folder, errno);
  const bool synced = ::syncfs(fd) == 0;
  const int syncError = errno;
  ::close(fd);
  if (!synced) throw PlatformError::File("d'enregistrer sur le disque les images du dossier", folder, syncError);
}

}  // namespace platform
