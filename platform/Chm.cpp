/*
 * Opens a compiled help archive, works out its start page and contents, and hands out the bytes of
 * the objects inside. The ChmFile constructor drives the rest: it checks the path, opens the
 * handle, checks the length, then passes "/#SYSTEM" to ParseSystemTable, whose names decide which
 * sitemap goes to ParseSitemap. Both parsers work on plain bytes and never touch the handle. Read
 * and Files need it, so they run only once the open has succeeded. Damaged tables or markup just
 * give fewer entries; an unusable file or an unreadable start page throws.
 */
#include "Chm.h"

#include <chm_lib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <map>

#include "Errors.h"

namespace platform {

namespace {

// No page or picture of a help file comes near this; a larger length is a
// damaged table, and reading it would only take memory.
constexpr std::uint64_t kMaxObjectBytes = 64u << 20;

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned because std::tolower is undefined for negative values, which bytes
  // above 0x7F would be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Each branch puts the top bits in a lead byte and six bits in every byte after it: 0xE9 becomes
// 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  // Zero, surrogates and codes past the Unicode range become U+FFFD, so a reference can put
  // neither a NUL nor invalid UTF-8 into the text.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The markup's character references: the five of XML and numeric ones.
// Anything else is kept as written.
std::string DecodeEntities(std::string_view text) {
  static const std::map<std::string, char, std::less<>> named = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // An "&" whose ";" is missing or more than ten characters on is plain text. "&#x1F600;" spans
    // eight and is decoded.
    if (end == std::string_view::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      bool valid = !digits.empty();
      for (char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c))           ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                                : -1;
        // Testing the code before each multiplication keeps it within 32 bits. A last digit may
        // still pass the limit: "&#1114112;" counts as valid, and AppendUtf8 turns it into U+FFFD.
        if (digit < 0 || code > 0x10FFFF) {
          valid = false;
          break;
        }
        code = code * (hex ? 16 : 10) + digit;
      }
      if (valid) {
        AppendUtf8(out, code);
        i = end;
        continue;
      }
    } else if (auto found = named.find(Lower(name)); found != named.end()) {
      out += found->second;
      i = end;
      continue;
    }
    // Only the "&" is copied and the scan resumes right after it, so a reference inside the
    // rejected stretch is still found: "&x&lt;" gives "&x<".
    out += text[i];
  }
  return out;
}

struct Tag {
  std::string name;                               // lower case, "/ul" for a closing tag
  std::map<std::string, std::string> attributes;  // names in lower case, values decoded
};

// Reads the tag whose "<" is at `at`; `at` ends after its ">".
Tag ReadTag(std::string_view html, std::size_t& at) {
  Tag tag;
  std::size_t i = at + 1;
  auto skipBlanks = [&] {
    while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
  };
  // A slash belongs to the name only as its first character: "</ul>" reads as "/ul", "<br/>" as
  // "br".
  auto readName = [&] {
    const std::size_t start = i;
    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>' && html[i] != '=' &&
           !(html[i] == '/' && i > start))
      ++i;
    return Lower(html.substr(start, i - start));
  };
  tag.name = readName();
  while (i < html.size() && html[i] != '>') {
    skipBlanks();
    // Skipped here because readName would take a leading slash as part of an attribute's name.
    if (i < html.size() && html[i] == '/') {
      ++i;
      continue;
    }
    if (i >= html.size() || html[i] == '>') break;
    std::string name = readName();
    skipBlanks();
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      skipBlanks();
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const std::size_t close = html.find(quote, i);
        // A quoted value may contain ">". Without a closing quote it takes the rest of the text,
        // which also ends the caller's scan.
        const std::size_t end = close == std::string_view::npos ? html.size() : close;
        value = DecodeEntities(html.substr(i, end - i));
        i = std::min(html.size(), end + 1);
      } else {
        const std::size_t start = i;
        while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') ++i;
        value = DecodeEntities(html.substr(start, i - start));
      }
    }
    // emplace keeps the first of two attributes with the same name. A stray "=" gives an empty
    // name and is dropped, but it has been consumed, so the loop still advances.
    if (!name.empty()) tag.attributes.emplace(std::move(name), std::move(value));
  }
  at = std::min(html.size(), i + 1);
  return tag;
}

// A missing attribute and an empty one look the same to the caller.
std::string Attribute(const Tag& tag, const std::string& name) {
  const auto found = tag.attributes.find(name);
  return found == tag.attributes.end() ? std::string() : found->second;
}

PlatformError OpenFailure(const std::string& path, const std::string& reason) {
  return PlatformError::Cannot("d'ouvrir", "l'aide " + Quoted(path), reason);
}

// Why `path` cannot be read as a file, or "" when it can. A folder or a pipe
// is refused before the CHM library opens it, so nothing waits on a pipe.
std::string UnreadableReason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "le fichier n'existe pas" : SystemErrorText(errno);
  if (S_ISDIR(info.st_mode)) return SystemErrorText(EISDIR);
  if (!S_ISREG(info.st_mode)) return "ce n'est pas un fichier ordinaire";
  // A trial open, to learn whether permissions allow reading. O_NONBLOCK makes it return at once
  // even if a pipe has replaced the file since the stat.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return SystemErrorText(errno);
  ::close(descriptor);
  return "";
}

// A file cut short: the header of every compiled help file gives the whole
// file's length, in its section 0. "" when the file is whole or has no
// header of that kind (the CHM library then judges it).
std::string TruncationReason(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return "";
  struct stat info {};
  unsigned char header[0x48] = {};
  unsigned char section[0x10] = {};
  // Little-endian, so it starts from the last byte: 01 02 followed by six zeros gives 0x0201, or
  // 513.
  auto quad = [](const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return value;
  };
  std::string reason;
  if (::fstat(descriptor, &info) == 0 && ::pread(descriptor, header, sizeof header, 0) == ssize_t(sizeof header) &&
      std::equal(header, header + 4, "ITSF")) {
    const std::uint64_t sectionOffset = quad(header + 0x38);
    const std::uint64_t actual = std::uint64_t(info.st_size);
    // Besides skipping a pointless read, this bound keeps the cast to off_t from going negative,
    // as the file's size itself fits that type.
    if (sectionOffset < actual &&
        ::pread(descriptor, section, sizeof section, off_t(sectionOffset)) == ssize_t(sizeof section)) {
      const std::uint64_t expected = quad(section + 8);
      // Only a shorter file is refused; extra bytes after the stated length are accepted.
      if (actual < expected) {
        reason =
            "le fichier est incomplet (" + std::to_string(actual) + " octets sur " + std::to_string(expected) + ")";
      }
    }
  }
  ::close(descriptor);
  return reason;
}

}  // namespace

SystemTable ParseSystemTable(std::string_view bytes) {
  SystemTable table;
  auto word = [&](std::size_t at) {
    // Reads bytes[at + 1] unchecked: the loop condition guarantees the four bytes of a record's
    // header.
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  std::size_t at = 4;
  while (at + 4 <= bytes.size()) {
    const std::uint16_t code = word(at);
    const std::size_t length = word(at + 2);
    at += 4;
    // A record that claims more than is left ends the parse, and the fields found before it are
    // kept. The subtraction cannot wrap, since `at` is at most the size here.
    if (length > bytes.size() - at) break;
    std::string_view data = bytes.substr(at, length);
    // The text stops at its first NUL, but the step to the next record uses the full length. If a
    // code occurs twice, the later record wins.
    data = data.substr(0, data.find('\0'));
    switch (code) {
      case 0: table.contentsFile = data; break;
      case 2: table.defaultTopic = data; break;
      case 3: table.title = data; break;
      default: break;
    }
    at += length;
  }
  return table;
}

std::vector<ContentsEntry> ParseSitemap(std::string_view html) {
  std::vector<ContentsEntry> entries;
  int depth = 0;
  bool inEntry = false;
  ContentsEntry entry;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    // Skipped whole, so that tags inside a comment make no entries; an unclosed comment ends the
    // scan.
    if (html.substr(at, 4) == "<!--") {
      const std::size_t end = html.find("-->", at + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const Tag tag = ReadTag(html, at);
    if (tag.name == "ul") {
      ++depth;
    } else if (tag.name == "/ul") {
      // A surplus closing tag must not take the depth below zero, or later lists would come out
      // too shallow.
      depth = std::max(0, depth - 1);
    } else if (tag.name == "object") {
      // An object of another type clears the flag, so its params are ignored. An entry still open
      // when a new object starts is discarded.
      inEntry = Lower(Attribute(tag, "type")) == "text/sitemap";
      // The outermost list has depth 1 and gives level 0, a list inside it level 1. An object
      // outside any list also gets 0.
      entry = ContentsEntry{"", "", std::max(0, depth - 1)};
    } else if (tag.name == "param" && inEntry) {
      const std::string name = Lower(Attribute(tag, "name"));
      // The first non-empty value stays; later params of the same name are ignored.
      if (name == "name" && entry.name.empty()) entry.name = Attribute(tag, "value");
      if (name == "local" && entry.local.empty()) entry.local = Attribute(tag, "value");
    } else if (tag.name == "/object" && inEntry) {
      if (!entry.name.empty() || !entry.local.empty()) entries.push_back(entry);
      inEntry = false;
    }
  }
  return entries;
}

// "page.html#a" becomes "/page.html"; an empty topic or a bare "#a" becomes "/".
std::string ArchivePath(std::string_view topic) {
  topic = topic.substr(0, topic.find('#'));
  std::string path(topic);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

ChmFile::ChmFile(const std::string& path) : path_(path) {
  if (const std::string reason = UnreadableReason(path); !reason.empty()) {
    throw OpenFailure(path, reason);
  }
  handle_.reset(chm_open(path.c_str()));
  if (handle_ == nullptr) throw OpenFailure(path, "ce n'est pas un fichier d'aide compilé (CHM)");
  // Checked after chm_open, so a file the library refuses is reported as not being a help file
  // even if it is also cut short. A throw from here on still closes the handle, because handle_ is
  // already a finished member.
  if (const std::string reason = TruncationReason(path); !reason.empty()) {
    throw OpenFailure(path, reason);
  }

  const SystemTable system = ParseSystemTable(Read("/#SYSTEM").value_or(std::string()));
  std::string contentsFile = system.contentsFile;
  // With no contents file named, the first ".hhc" in the archive's order is taken, whatever the
  // case of its letters.
  if (contentsFile.empty()) {
    for (const std::string& file : Files()) {
      if (Lower(file).ends_with(".hhc")) {
        contentsFile = file;
        break;
      }
    }
  }
  if (!contentsFile.empty()) contents_ = ParseSitemap(Read(ArchivePath(contentsFile)).value_or(std::string()));

  if (!system.defaultTopic.empty()) {
    startPage_ = ArchivePath(system.defaultTopic);
  } else {
    // Entries without a page are passed over, such as headings that only group others.
    const auto firstPage =
        std::find_if(contents_.begin(), contents_.end(), [](const ContentsEntry& e) { return !e.local.empty(); });
    startPage_ = firstPage != contents_.end() ? ArchivePath(firstPage->local) : "/index.html";
  }
  // Reads the whole page and drops the bytes. A default topic that cannot be read throws too; the
  // contents are not tried in its place.
  if (!Read(startPage_)) {
    throw OpenFailure(path, "le fichier est endommagé, sa page d'accueil « " + startPage_ + " » est illisible");
  }
}

ChmFile::~ChmFile() = default;

// unique_ptr does not call this for a null handle, so a failed chm_open closes nothing.
void ChmFile::Closer::operator()(chmFile* handle) const { chm_close(handle); }

std::optional<std::string> ChmFile::Read(const std::string& path) const {
  chmUnitInfo unit{};
  if (path.size() > CHM_MAX_PATHLEN || chm_resolve_object(handle_.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
    return std::nullopt;
  }
  // Tested before the string is allocated, since the length comes from the file.
  if (unit.length > kMaxObjectBytes) return std::nullopt;
  std::string bytes(unit.length, '\0');
  // An empty object is a success with no bytes, distinct from the nullopt of a failure.
  if (unit.length == 0) return bytes;
  const LONGINT64 read = chm_retrieve_object(handle_.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                             static_cast<LONGINT64>(unit.length));
  if (read != static_cast<LONGINT64>(unit.length)) return std::nullopt;
  return bytes;
}

std::vector<std::string> ChmFile::Files() const {
  std::vector<std::string> files;
  // The library takes a plain function pointer, so the lambda captures nothing and gets the vector
  // through `context`.
  chm_enumerate(
      handle_.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
      [](chmFile*, chmUnitInfo* unit, void* context) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(unit->path);
        return CHM_ENUMERATOR_CONTINUE;
      },
      &files);
  return files;
}

}  // namespace platform
