// Compiled HTML help files (.chm), read with the CHM library: the pages and
// pictures inside, the start page and the table of contents.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct chmFile;

namespace platform {

// One line of a table of contents: its title, the page it leads to as the
// contents file writes it (may be empty) and its depth (0 at the top).
struct ContentsEntry {
  std::string name;
  std::string local;
  int level = 0;
  bool operator==(const ContentsEntry&) const = default;
};

// What the file's "#SYSTEM" table names; "" for what it leaves out.
struct SystemTable {
  std::string contentsFile;
  std::string defaultTopic;
  std::string title;
};

// Reads the records of a "#SYSTEM" table: a 4-byte version, then records of a
// 2-byte code, a 2-byte length and that many bytes, all little-endian.
SystemTable ParseSystemTable(std::string_view bytes);

// The entries of a sitemap (.hhc): every <OBJECT type="text/sitemap"> with its
// "Name" and "Local" params, at the depth of the <UL> lists around it.
std::vector<ContentsEntry> ParseSitemap(std::string_view html);

// A topic as the file's tables write it ("index.html") made a path inside the
// archive ("/index.html"), without its "#anchor".
std::string ArchivePath(std::string_view topic);

// An open help file. Opening checks that it is a compiled help file whose
// start page can be read; failures throw PlatformError with a French message.
class ChmFile {
 public:
  explicit ChmFile(const std::string& path);
  ~ChmFile();
  ChmFile(const ChmFile&) = delete;
  ChmFile& operator=(const ChmFile&) = delete;

  const std::string& Path() const { return path_; }

  // The bytes of the file at `path` ("/index.html") inside the archive;
  // nothing when the archive has no such file or it cannot be read whole.
  std::optional<std::string> Read(const std::string& path) const;

  // Every file of the archive ("/index.html", "/export.png", ...), without the
  // archive's own tables.
  std::vector<std::string> Files() const;

  // The page shown first: the default topic of "#SYSTEM", else the first
  // page of the contents, else "/index.html".
  const std::string& StartPage() const { return startPage_; }

  // The file's own table of contents; empty when it has none.
  const std::vector<ContentsEntry>& Contents() const { return contents_; }

 private:
  struct Closer {
    void operator()(chmFile* handle) const;
  };
  std::string path_;
  std::unique_ptr<chmFile, Closer> handle_;
  std::string startPage_;
  std::vector<ContentsEntry> contents_;
};

}  // namespace platform
